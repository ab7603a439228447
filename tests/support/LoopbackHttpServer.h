#pragma once

#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QThread;

// An HTTP server on 127.0.0.1 at a port the system chooses. It runs on a
// thread of its own, so it also serves a client that blocks without
// dispatching events. A path that was not given a reply gets a 404 page.
class LoopbackHttpServer
{
public:
    // What the server sends for one path, once the request head has arrived.
    struct Reply
    {
        QList<QByteArray> pieces; // sent in turn, with a pause between two
        int pauseMs = 0;
        bool close = true;  // close the connection after the last piece
        bool reset = false; // close it by a reset rather than in order

        // A status line such as "HTTP/1.0 404 Not Found", then the body.
        static Reply Page(const QByteArray &statusLine, const QByteArray &body);
        static Reply Redirect(const QByteArray &location, const QByteArray &body);
        // The head at once, then the body in `count` pieces, pauseMs apart.
        static Reply Slow(const QByteArray &body, int count, int pauseMs);
        // Exactly these bytes, then the server closes the connection.
        static Reply Raw(const QByteArray &bytes);
        // Accepts the connection and never answers.
        static Reply Silent();
        // The head and part of a body, then, pauseMs later, a connection reset.
        static Reply Reset(const QByteArray &part, int pauseMs);
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    QString Url(const QString &path) const;
    void Serve(const QString &path, const Reply &reply);

    // The requests seen so far: their count, their targets and their heads.
    int RequestCount() const;
    QStringList Paths() const;
    QList<QByteArray> Requests() const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 RefusedPort();

private:
    struct State;

    std::shared_ptr<State> state_;
    QThread *thread_ = nullptr;
    QObject *context_ = nullptr;
    quint16 port_ = 0;
};
