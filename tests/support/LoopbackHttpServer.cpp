/*
 * Runs a QTcpServer on its own thread. The constructor blocks until the server listens, so the
 * port is known when it returns. Each connection gathers bytes until the blank line that ends the
 * request head, then looks up a Reply under the mutex and records the request. send writes the
 * reply's pieces on timers and ends with a close, a reset or nothing. State is shared through a
 * shared_ptr between the server thread and the test thread, which calls Serve and reads the
 * requests.
 */
#include "LoopbackHttpServer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>

// The mutex guards replies, paths and requests, because both the server thread and the test thread
// touch them.
struct LoopbackHttpServer::State
{
    QMutex mutex;
    QHash<QString, Reply> replies;
    QStringList paths;
    QList<QByteArray> requests;

    Reply ReplyFor(const QByteArray &head)
    {
        // The target is the second word of the first line: "GET /v.txt?a=1 HTTP/1.1" gives
        // "/v.txt?a=1", and then the path "/v.txt". A missing word gives an empty target.
        const QList<QByteArray> words = head.left(head.indexOf('\n')).trimmed().split(' ');
        const QString target = QString::fromLatin1(words.value(1));
        QMutexLocker lock(&mutex);
        paths << target;
        requests << head;
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        // Lookup tries the exact target first, then the path without its query, and falls back to
        // a 404 page.
        return replies.value(target, replies.value(path, Reply::Page("HTTP/1.0 404 Not Found", "not found")));
    }
};

namespace {

QByteArray head(const QByteArray &statusLine, const QByteArray &headers, qsizetype length)
{
    return statusLine + "\r\nContent-Type: text/plain\r\n" + headers +
           "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

// Closing with a zero linger time sends a reset instead of the orderly end.
void resetConnection(QTcpSocket *socket)
{
    socket->flush();
    // Linger is on with a zero timeout.
    const linger now{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    socket->abort();
}

void send(QTcpSocket *socket, const LoopbackHttpServer::Reply &reply, int index)
{
    // An index past the end writes nothing. Silent has no pieces and neither close nor reset set,
    // so its connection stays open unanswered.
    if (index < reply.pieces.size())
        socket->write(reply.pieces.at(index));
    // Each later piece is scheduled pauseMs on with the socket as context, so nothing runs once
    // the socket has been deleted.
    if (index + 1 < reply.pieces.size())
        QTimer::singleShot(reply.pauseMs, socket, [socket, reply, index] { send(socket, reply, index + 1); });
    else if (reply.reset)
        QTimer::singleShot(reply.pauseMs, socket, [socket] { resetConnection(socket); });
    else if (reply.close)
        socket->disconnectFromHost();
}

} // namespace

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Page(const QByteArray &statusLine,
                                                          const QByteArray &body)
{
    return Raw(head(statusLine, {}, body.size()) + body);
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Redirect(const QByteArray &location,
                                                              const QByteArray &body)
{
    return Raw(head("HTTP/1.0 302 Found", "Location: " + location + "\r\n", body.size()) + body);
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Slow(const QByteArray &body, int count, int pauseMs)
{
    Reply reply;
    reply.pieces << head("HTTP/1.0 200 OK", {}, body.size());
    // Rounds up so that count pieces cover the body: 10 bytes in 3 gives pieces of 4, 4 and 2. An
    // empty body adds no pieces.
    const qsizetype size = (body.size() + count - 1) / count;
    for (qsizetype at = 0; at < body.size(); at += size)
        reply.pieces << body.mid(at, size);
    reply.pauseMs = pauseMs;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Raw(const QByteArray &bytes)
{
    Reply reply;
    reply.pieces << bytes;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Silent()
{
    Reply reply;
    reply.close = false;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Reset(const QByteArray &part, int pauseMs)
{
    Reply reply;
    // Content-Length promises four bytes more than are sent, so the client is still waiting for
    // body when the reset arrives.
    reply.pieces << head("HTTP/1.0 200 OK", {}, part.size() + 4) + part;
    reply.pauseMs = pauseMs;
    reply.reset = true;
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_shared<State>())
{
    thread_ = new QThread;
    thread_->start();
    context_ = new QObject;
    context_->moveToThread(thread_);
    // The blocking call waits until the lambda has run on the server thread, so port_ is set
    // before the constructor returns.
    QMetaObject::invokeMethod(
        context_,
        [this, state = state_] {
            auto *server = new QTcpServer(context_);
            QObject::connect(server, &QTcpServer::newConnection, server, [server, state] {
                while (QTcpSocket *socket = server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, state] {
                        // The bytes gathered so far live in a socket property across readyRead
                        // calls. Once answered, further bytes are ignored.
                        QByteArray buffer = socket->property("head").toByteArray() + socket->readAll();
                        socket->setProperty("head", buffer);
                        if (socket->property("answered").toBool() || !buffer.contains("\r\n\r\n"))
                            return;
                        socket->setProperty("answered", true);
                        send(socket, state->ReplyFor(buffer.left(buffer.indexOf("\r\n\r\n"))), 0);
                    });
                }
            });
            // Port 0 lets the system choose a free port.
            server->listen(QHostAddress::LocalHost, 0);
            port_ = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // context_ is deleted on its own thread, which destroys the server and its child sockets
    // before the thread quits.
    QMetaObject::invokeMethod(
        context_, [this] { delete context_; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QString LoopbackHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void LoopbackHttpServer::Serve(const QString &path, const Reply &reply)
{
    QMutexLocker lock(&state_->mutex);
    state_->replies.insert(path, reply);
}

int LoopbackHttpServer::RequestCount() const
{
    QMutexLocker lock(&state_->mutex);
    return static_cast<int>(state_->requests.size());
}

QStringList LoopbackHttpServer::Paths() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->paths;
}

QList<QByteArray> LoopbackHttpServer::Requests() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->requests;
}

quint16 LoopbackHttpServer::RefusedPort()
{
    // The probe binds a free port and closes it when it is destroyed on return, so nothing listens
    // there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
