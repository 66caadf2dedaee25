#include "platform/ado/sqlite/rewrite/sqlkeyword.h"

#include <array>
#include <iterator>
#include <string_view>

namespace ado::rewrite {

namespace {

struct Entry
{
    std::string_view upper;
    Keyword keyword;
};

// Sorted by spelling: the entries of one first letter stand together.
constexpr Entry kKeywords[] = {
    {"ADD", Keyword::Add},
    {"ALL", Keyword::All},
    {"ALTER", Keyword::Alter},
    {"AND", Keyword::And},
    {"ANY", Keyword::Any},
    {"AS", Keyword::As},
    {"ASC", Keyword::Asc},
    {"BEGIN", Keyword::Begin},
    {"BETWEEN", Keyword::Between},
    {"BY", Keyword::By},
    {"CASE", Keyword::Case},
    {"CHECK", Keyword::Check},
    {"CLUSTERED", Keyword::Clustered},
    {"COLLATE", Keyword::Collate},
    {"COLUMN", Keyword::Column},
    {"COMMIT", Keyword::Commit},
    {"CONSTRAINT", Keyword::Constraint},
    {"CONVERT", Keyword::Convert},
    {"CREATE", Keyword::Create},
    {"CROSS", Keyword::Cross},
    {"DATEADD", Keyword::Dateadd},
    {"DATEDIFF", Keyword::Datediff},
    {"DATENAME", Keyword::Datename},
    {"DATEPART", Keyword::Datepart},
    {"DECLARE", Keyword::Declare},
    {"DEFAULT", Keyword::Default},
    {"DELETE", Keyword::Delete},
    {"DENY", Keyword::Deny},
    {"DESC", Keyword::Desc},
    {"DISTINCT", Keyword::Distinct},
    {"DISTRIBUTED", Keyword::Distributed},
    {"DROP", Keyword::Drop},
    {"ELSE", Keyword::Else},
    {"END", Keyword::End},
    {"ESCAPE", Keyword::Escape},
    {"EXCEPT", Keyword::Except},
    {"EXEC", Keyword::Exec},
    {"EXECUTE", Keyword::Execute},
    {"EXISTS", Keyword::Exists},
    {"FOR", Keyword::For},
    {"FOREIGN", Keyword::Foreign},
    {"FROM", Keyword::From},
    {"FULL", Keyword::Full},
    {"FUNCTION", Keyword::Function},
    {"GO", Keyword::Go},
    {"GRANT", Keyword::Grant},
    {"GROUP", Keyword::Group},
    {"HAVING", Keyword::Having},
    {"IDENTITY", Keyword::Identity},
    {"IF", Keyword::If},
    {"IN", Keyword::In},
    {"INDEX", Keyword::Index},
    {"INNER", Keyword::Inner},
    {"INSERT", Keyword::Insert},
    {"INTERSECT", Keyword::Intersect},
    {"INTO", Keyword::Into},
    {"IS", Keyword::Is},
    {"ISNULL", Keyword::Isnull},
    {"JOIN", Keyword::Join},
    {"KEY", Keyword::Key},
    {"LEFT", Keyword::Left},
    {"LIKE", Keyword::Like},
    {"MERGE", Keyword::Merge},
    {"NONCLUSTERED", Keyword::Nonclustered},
    {"NOT", Keyword::Not},
    {"NULL", Keyword::Null},
    {"OF", Keyword::Of},
    {"ON", Keyword::On},
    {"OR", Keyword::Or},
    {"ORDER", Keyword::Order},
    {"OUTER", Keyword::Outer},
    {"OVER", Keyword::Over},
    {"PERCENT", Keyword::Percent},
    {"PRIMARY", Keyword::Primary},
    {"PRINT", Keyword::Print},
    {"PROC", Keyword::Proc},
    {"PROCEDURE", Keyword::Procedure},
    {"REFERENCES", Keyword::References},
    {"RETURN", Keyword::Return},
    {"REVOKE", Keyword::Revoke},
    {"RIGHT", Keyword::Right},
    {"ROLLBACK", Keyword::Rollback},
    {"SAVE", Keyword::Save},
    {"SCOPE_IDENTITY", Keyword::ScopeIdentity},
    {"SELECT", Keyword::Select},
    {"SET", Keyword::Set},
    {"SOME", Keyword::Some},
    {"TABLE", Keyword::Table},
    {"TEXTIMAGE_ON", Keyword::TextimageOn},
    {"THEN", Keyword::Then},
    {"TIES", Keyword::Ties},
    {"TOP", Keyword::Top},
    {"TRAN", Keyword::Tran},
    {"TRANSACTION", Keyword::Transaction},
    {"TRIGGER", Keyword::Trigger},
    {"TRUNCATE", Keyword::Truncate},
    {"UNION", Keyword::Union},
    {"UNIQUE", Keyword::Unique},
    {"UPDATE", Keyword::Update},
    {"USE", Keyword::Use},
    {"VALUES", Keyword::Values},
    {"VIEW", Keyword::View},
    {"WHEN", Keyword::When},
    {"WHERE", Keyword::Where},
    {"WHILE", Keyword::While},
    {"WITH", Keyword::With},
    {"WORK", Keyword::Work},
};

constexpr qsizetype kLongestKeyword = 14;

struct Bucket
{
    int first = 0;
    int end = 0;
};

// For each letter A-Z, the run of entries that start with it.
const std::array<Bucket, 26> &buckets()
{
    static const std::array<Bucket, 26> table = [] {
        std::array<Bucket, 26> b{};
        const int n = int(std::size(kKeywords));
        for (int i = n - 1; i >= 0; --i) {
            Bucket &bucket = b[kKeywords[i].upper[0] - 'A'];
            if (bucket.end == 0)
                bucket.end = i + 1;
            bucket.first = i;
        }
        return b;
    }();
    return table;
}

} // namespace

Keyword keywordOf(QStringView word)
{
    if (word.size() < 2 || word.size() > kLongestKeyword)
        return Keyword::None;
    char upper[kLongestKeyword];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= u'a' && c <= u'z')
            upper[i] = char(c - u'a' + 'A');
        else if ((c >= u'A' && c <= u'Z') || c == u'_')
            upper[i] = char(c);
        else
            return Keyword::None;
    }
    if (upper[0] < 'A' || upper[0] > 'Z')
        return Keyword::None;
    const std::string_view key(upper, size_t(word.size()));
    const Bucket &bucket = buckets()[upper[0] - 'A'];
    for (int i = bucket.first; i < bucket.end; ++i) {
        if (kKeywords[i].upper == key)
            return kKeywords[i].keyword;
    }
    return Keyword::None;
}

} // namespace ado::rewrite
