#pragma once

#include <QStringView>

#include <cstdint>

namespace ado::rewrite {

// The words the rewrite reacts to. Every other word is a name (or a function name).
enum class Keyword : std::uint8_t {
    None,
    Add, All, Alter, And, Any, As, Asc, Begin, Between, By, Case, Check, Clustered, Collate,
    Column, Commit, Constraint, Convert, Create, Cross, Dateadd, Datediff, Datename, Datepart,
    Declare, Default, Delete, Deny, Desc, Distinct, Distributed, Drop, Else, End, Escape, Except,
    Exec, Execute, Exists, For, Foreign, From, Full, Function, Go, Grant, Group, Having,
    Identity, If, In, Index, Inner, Insert, Intersect, Into, Is, Isnull, Join, Key, Left, Like,
    Merge, Nonclustered, Not, Null, Of, On, Or, Order, Outer, Over, Percent, Primary, Print, Proc,
    Procedure, References, Return, Revoke, Right, Rollback, Save, ScopeIdentity, Select, Set,
    Some, Table, TextimageOn, Then, Ties, Top, Tran, Transaction, Trigger, Truncate, Union,
    Unique, Update, Use, Values, View, When, Where, While, With, Work,
};

// The keyword a word spells (letter case ignored), or Keyword::None.
Keyword keywordOf(QStringView word);

} // namespace ado::rewrite
