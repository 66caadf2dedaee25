// Uploads and downloads 100 MiB through cFTP's block transfers (a progress event per 255-byte
// block) to a local FTP server, against the curl command-line program moving the same file to
// the same server in the same run. Prints MiB/s and the ratio of our throughput to curl's.
#include "ftp/cftp.h"
#include "bench/support/timing.h"
#include "tests/ftp/ftpserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 Size = 100LL * 1024 * 1024;

double mibPerSecond(double ms)
{
    return double(Size) / (1024.0 * 1024.0) / (qMax(ms, 1.0) / 1000.0);
}

qint64 timeCurl(const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(-1);
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    return t.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalFtpServer server;
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("origen.bin"));
    {
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 i = 0; i < block.size(); ++i)
            block[i] = char(i * 31 + 7);
        for (int i = 0; i < 100; ++i)
            f.write(block);
    }
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(server.port());
    const QString user = LocalFtpServer::user() + u':' + LocalFtpServer::password();

    cFTP ftp;
    ftp.SetTransferBinary();
    ftp.SetModePassive();
    qint64 events = 0;
    QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64, qint64) { ++events; });
    if (!ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::user(),
                            LocalFtpServer::password(), server.port())) {
        std::fprintf(stderr, "%s\n", qPrintable(ftp.GetLastErrorMessage()));
        return 1;
    }

    // Rounds alternate ours and curl's, so load on the machine falls on both sides alike.
    const int rounds = qEnvironmentVariableIsSet("KQ_BENCH_ROUNDS")
                           ? qMax(1, qEnvironmentVariableIntValue("KQ_BENCH_ROUNDS"))
                           : 3;
    QList<double> oursUp, curlsUp, oursDown, curlsDown;
    bool up = true;
    bool down = true;
    for (int r = 0; r < rounds && up && down; ++r) {
        oursUp << bench::medianMs(1, [&] {
            up = ftp.FTPUploadFile(source, QStringLiteral("nuestro.bin"));
        });
        curlsUp << double(timeCurl({QStringLiteral("-s"), QStringLiteral("-u"), user,
                                    QStringLiteral("-T"), source, base + "curl.bin"}));
        oursDown << bench::medianMs(1, [&] {
            down = ftp.FTPDownloadFile(local.filePath(QStringLiteral("bajado.bin")),
                                       QStringLiteral("nuestro.bin"));
        });
        curlsDown << double(timeCurl({QStringLiteral("-s"), QStringLiteral("-u"), user,
                                      QStringLiteral("-o"), local.filePath("curl-bajado.bin"),
                                      base + "curl.bin"}));
    }
    if (!up || !down) {
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(ftp.GetLastErrorMessage()));
        return 1;
    }
    const double ourUp = bench::median(oursUp);
    const double curlUp = bench::median(curlsUp);
    const double ourDown = bench::median(oursDown);
    const double curlDown = bench::median(curlsDown);
    std::printf("median of %d rounds\n", rounds);
    std::printf("upload 100 MiB: %.1f MiB/s, curl %.1f MiB/s, ratio %.2f\n",
                mibPerSecond(ourUp), mibPerSecond(curlUp),
                mibPerSecond(ourUp) / mibPerSecond(curlUp));
    std::printf("download 100 MiB: %.1f MiB/s, curl %.1f MiB/s, ratio %.2f\n",
                mibPerSecond(ourDown), mibPerSecond(curlDown),
                mibPerSecond(ourDown) / mibPerSecond(curlDown));
    std::printf("progress events per round: %lld (2 x %lld blocks + 2)\n", events / rounds,
                Size / 255);
    return 0;
}
