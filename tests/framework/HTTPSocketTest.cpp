/*
 * Drives HTTPSocket::Get against a LoopbackHttpServer whose replies are scripted per path. The
 * tests cover the text returned for odd or failing replies, how the request is written, the 64 KB
 * bound, time-outs, and ending a wait early. Most cases run twice, with yield on and off, because
 * yielding changes how the socket waits. The server records each request it receives, which lets
 * tests show that a redirect was not followed or that a bad URL never reached it.
 */
#include "HTTPSocket.h"
#include "LoopbackHttpServer.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using Reply = LoopbackHttpServer::Reply;

namespace {

// Each call uses a fresh socket, so nothing carries over from one fetch to the next, and
// timeoutSeconds goes to Get unchanged.
QString fetch(const QString &url, int timeoutSeconds = 4, bool yield = true)
{
    HTTPSocket socket;
    socket.SetYield(yield);
    return socket.Get(url, timeoutSeconds);
}

} // namespace

TEST(HTTPSocket, ReturnsTheBodyWhateverTheStatus)
{
    LoopbackHttpServer server;
    // Content-Length promises 10 bytes but only 5 follow before the connection closes, and those 5
    // are returned.
    const QByteArray half = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n12345";
    const struct
    {
        const char *path;
        Reply reply;
        QString body;
    } cases[] = {
        {"/version.txt", Reply::Page("HTTP/1.0 200 OK", "2.1.0 build 000124"), "2.1.0 build 000124"},
        {"/utf8", Reply::Page("HTTP/1.0 200 OK", "line\r\n\xc3\xa9t\xc3\xa9"),
         QString::fromUtf8("line\r\n\xc3\xa9t\xc3\xa9")},
        {"/missing", Reply::Page("HTTP/1.0 404 Not Found", "<h1>Not Found</h1>"), "<h1>Not Found</h1>"},
        {"/error", Reply::Page("HTTP/1.1 500 Internal Server Error", "oops"), "oops"},
        {"/moved", Reply::Redirect("/version.txt", "moved away"), "moved away"},
        {"/empty", Reply::Page("HTTP/1.0 200 OK", ""), ""},
        {"/half", Reply::Raw(half), "12345"},
        {"/bare-lf", Reply::Raw("HTTP/1.0 200 OK\nServer: old\n\nbody"), "body"},
        {"/no-head-end", Reply::Raw("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n"), ""},
        {"/nothing", Reply::Raw(""), ""},
    };
    // Each path gets its reply just before it is fetched. The UTF-8 body comes back decoded, a
    // head ending in bare line feeds is still split from its body, and a head without its blank
    // line yields no body.
    for (const auto &c : cases) {
        server.Serve(c.path, c.reply);
        EXPECT_EQ(fetch(server.Url(c.path)), c.body) << c.path;
    }
    // The redirect was not followed: one request per case.
    EXPECT_EQ(server.RequestCount(), int(std::size(cases)));
    // Index 4 is the fifth case, so finding its path there shows that requests arrived in case
    // order.
    EXPECT_EQ(server.Paths().at(4), "/moved");
}

TEST(HTTPSocket, SendsAnHttp10RequestForTheWholeTarget)
{
    LoopbackHttpServer server;
    fetch(server.Url("/a/b.txt?x=1&y=two%20words"));
    ASSERT_EQ(server.RequestCount(), 1);
    const QByteArray head = server.Requests().at(0);
    // The path and query are sent exactly as given, percent escapes included, and the Host header
    // names the loopback address and the port.
    EXPECT_TRUE(head.startsWith("GET /a/b.txt?x=1&y=two%20words HTTP/1.0\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.Port())))
        << head.constData();
}

TEST(HTTPSocket, FailuresGiveTheEmptyText)
{
    LoopbackHttpServer server;
    // The cases are a refused port, a scheme other than http, text that is not a URL, and the
    // empty string.
    const QString cases[] = {
        QStringLiteral("http://127.0.0.1:%1/refused").arg(LoopbackHttpServer::RefusedPort()),
        server.Url("/x").replace("http:", "ftp:"),
        "not an address",
        "",
    };
    for (bool yield : {true, false}) {
        for (const QString &url : cases)
            EXPECT_EQ(fetch(url, 4, yield), "") << url.toStdString();
    }
    // The ftp URL names this server's own port, yet no request arrived.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(HTTPSocket, ResetConnectionGivesTheEmptyTextNotTheBodySoFar)
{
    LoopbackHttpServer server;
    // The reset at once, with the body, or after the body was read.
    server.Serve("/at-once", Reply::Reset("2.1.0 build 00", 0));
    server.Serve("/later", Reply::Reset("2.1.0 build 00", 300));
    for (bool yield : {true, false}) {
        EXPECT_EQ(fetch(server.Url("/at-once"), 4, yield), "") << yield;
        EXPECT_EQ(fetch(server.Url("/later"), 4, yield), "") << yield;
    }
}

TEST(HTTPSocket, ReplyEndsAtSixtyFourKilobytes)
{
    LoopbackHttpServer server;
    QByteArray body(1 << 20, 'x');
    // Every thousandth byte becomes a digit from 0 to 9, so a cut at the wrong offset would not
    // match.
    for (qsizetype i = 0; i < body.size(); i += 1000)
        body[i] = char('0' + i / 1000 % 10);
    server.Serve("/large", Reply::Page("HTTP/1.0 200 OK", body));
    // More than the bound arrives at once and the server never closes: the
    // wait ends at the bound, not at the time-out.
    Reply endless = Reply::Page("HTTP/1.0 200 OK", body);
    endless.close = false;
    server.Serve("/endless", endless);
    Reply endlessHead = Reply::Raw("HTTP/1.0 200 OK\r\n" + QByteArray(1 << 20, 'h'));
    endlessHead.close = false;
    server.Serve("/endless-head", endlessHead);
    for (bool yield : {true, false}) {
        // Exactly 64 * 1024 = 65,536 bytes are kept, read as Latin-1.
        EXPECT_EQ(fetch(server.Url("/large"), 4, yield), QString::fromLatin1(body.left(64 * 1024)));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(fetch(server.Url("/endless"), 4, yield), QString::fromLatin1(body.left(64 * 1024)));
        // A head that does not end within the bound gives the empty text.
        EXPECT_EQ(fetch(server.Url("/endless-head"), 4, yield), "");
        // Both endless replies together must finish well under their two 4 s time-outs, so the
        // bound has to be what ends them.
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

TEST(HTTPSocket, SilentServerTimesOutAfterTheLimit)
{
    LoopbackHttpServer server;
    server.Serve("/silent", Reply::Silent());
    for (bool yield : {true, false}) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(fetch(server.Url("/silent"), 1, yield), "");
        // The wait must last at least the 1 s limit, with generous room above it for a slow
        // machine.
        EXPECT_GE(clock.elapsed(), 1000);
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

TEST(HTTPSocket, TimeOutKeepsTheBodyReceivedSoFar)
{
    LoopbackHttpServer server;
    // The 24-character text splits into two pieces of 12. Dropping the last piece and keeping the
    // connection open means only "first part, " is ever sent.
    Reply stalls = Reply::Slow("first part, then nothing", 2, 0);
    stalls.pieces.removeLast();
    stalls.close = false;
    server.Serve("/stalls", stalls);
    for (bool yield : {true, false})
        EXPECT_EQ(fetch(server.Url("/stalls"), 1, yield), "first part, ");
}

TEST(HTTPSocket, SteadyProgressOutlastsTheLimit)
{
    LoopbackHttpServer server;
    // Six pieces 400 ms apart: about 2 s in all against a limit of 1 s.
    server.Serve("/slow", Reply::Slow("aaaabbbbccccddddeeeeffff", 6, 400));
    for (bool yield : {true, false}) {
        QElapsedTimer clock;
        clock.start();
        // The full text arrives even though the transfer takes longer than the 1 s limit, because
        // pieces keep arriving.
        EXPECT_EQ(fetch(server.Url("/slow"), 1, yield), "aaaabbbbccccddddeeeeffff");
        EXPECT_GE(clock.elapsed(), 1000);
    }
}

TEST(HTTPSocket, DispatchesEventsWhileWaitingOnlyWhenYielding)
{
    LoopbackHttpServer server;
    server.Serve("/slow", Reply::Slow("abc", 3, 100));
    for (bool yield : {true, false}) {
        QObject context;
        bool ran = false;
        // This queued call can run only when events are dispatched.
        QMetaObject::invokeMethod(
            &context, [&ran] { ran = true; }, Qt::QueuedConnection);
        HTTPSocket socket;
        socket.SetYield(yield);
        EXPECT_EQ(socket.Get(server.Url("/slow"), 4), "abc");
        // Without yielding, the call stays queued until processEvents runs below.
        EXPECT_EQ(ran, yield);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST(HTTPSocket, AbandonedWaitReturnsTheEmptyTextAtOnce)
{
    LoopbackHttpServer server;
    // Some body arrives, then the server holds the connection open.
    Reply partial = Reply::Slow("some body", 1, 0);
    partial.close = false;
    server.Serve("/partial", partial);
    // Three ways to end a wait from outside: abandoning every socket, aborting this one, or
    // deleting it.
    const std::function<void(HTTPSocket *&)> ways[] = {
        [](HTTPSocket *&) { HTTPSocket::AbandonAll(); },
        [](HTTPSocket *&socket) { socket->Abort(); },
        // The owner of the socket goes away during the wait.
        [](HTTPSocket *&socket) {
            delete socket;
            socket = nullptr;
        },
    };
    // Without a limit the wait would never end by itself.
    for (int limit : {0, -1}) {
        for (const auto &abandon : ways) {
            auto *socket = new HTTPSocket;
            socket->SetYield(true);
            // socket is captured by reference, so the delete case sets the loop's pointer to null,
            // and the delete after Get then does nothing.
            QTimer::singleShot(300, [&] { abandon(socket); });
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(socket->Get(server.Url("/partial"), limit), "");
            // The wait lasted until the timer fired and then ended promptly.
            EXPECT_GE(clock.elapsed(), 300);
            EXPECT_LT(clock.elapsed(), 10000);
            delete socket;
        }
    }
}

TEST(HTTPSocket, AbandonAllEndsNestedWaits)
{
    LoopbackHttpServer server;
    server.Serve("/silent", Reply::Silent());
    QString inner = "not run";
    // The 0 ms timer fires during the outer fetch's wait and starts an inner fetch nested inside
    // it; the 300 ms timer then fires during that inner wait.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(300, [] { HTTPSocket::AbandonAll(); });
        inner = fetch(server.Url("/silent"), 0);
    });
    // Both waits have no limit, so only AbandonAll can end them.
    EXPECT_EQ(fetch(server.Url("/silent"), 0), "");
    EXPECT_EQ(inner, "");
    // A later request is not affected.
    server.Serve("/ok", Reply::Page("HTTP/1.0 200 OK", "fine"));
    EXPECT_EQ(fetch(server.Url("/ok")), "fine");
}
