#include "HTTPSocket.h"

#include <climits>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// One GET in flight. It lives on the stack of Get, so that nothing of it
// depends on the HTTPSocket that started it surviving the wait.
class HTTPSocket::Request
{
public:
    Request(HTTPSocket *owner, int timeoutSeconds);
    ~Request();

    QByteArray Run(const QUrl &url, bool yield);
    void Abandon();
    const HTTPSocket *Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }

    // Every Get that is waiting, innermost last.
    static QList<Request *> pending;

private:
    bool Done() const { return finished_ || timedOut_ || abandoned_; }
    void Progress();
    void Receive();
    void Finish();
    qsizetype BodyStart() const;
    void WaitDispatching();
    void WaitBlocking();

    HTTPSocket *owner_;
    int limitMs_;
    QTcpSocket socket_;
    QByteArray received_;
    qsizetype bodyLength_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool timedOut_ = false;
    bool abandoned_ = false;
    QEventLoop *loop_ = nullptr;
    QTimer idle_;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
};

QList<HTTPSocket::Request *> HTTPSocket::Request::pending;

HTTPSocket::Request::Request(HTTPSocket *owner, int timeoutSeconds)
    : owner_(owner), limitMs_(timeoutSeconds <= 0               ? 0
                              : timeoutSeconds > INT_MAX / 1000 ? INT_MAX
                                                                : timeoutSeconds * 1000)
{
    pending.append(this);
    // A coarse timer may fire a little early; the limit is a lower bound.
    idle_.setTimerType(Qt::PreciseTimer);
    idle_.setSingleShot(true);
}

HTTPSocket::Request::~Request()
{
    pending.removeOne(this);
}

QByteArray HTTPSocket::Request::Run(const QUrl &url, bool yield)
{
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return {};

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    const QByteArray request = "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";

    QObject::connect(&socket_, &QAbstractSocket::connected, [this, request] { socket_.write(request); });
    QObject::connect(&socket_, &QAbstractSocket::stateChanged, [this](QAbstractSocket::SocketState state) {
        Progress();
        if (state == QAbstractSocket::UnconnectedState)
            Finish();
    });
    QObject::connect(&socket_, &QIODevice::readyRead, [this] { Receive(); });
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        // A blocking wait that ran out reports it here; the limit is ours to judge.
        if (error == QAbstractSocket::SocketTimeoutError)
            return;
        // The server closing the connection is how an HTTP/1.0 reply ends.
        if (error != QAbstractSocket::RemoteHostClosedError)
            failed_ = true;
        Finish();
    });

    socket_.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    if (yield)
        WaitDispatching();
    else
        WaitBlocking();

    // From here on the socket's signals would only disturb the result.
    QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
    socket_.abort();

    const qsizetype start = BodyStart();
    if (failed_ || abandoned_ || start < 0)
        return {};
    return received_.mid(start);
}

void HTTPSocket::Request::Abandon()
{
    abandoned_ = true;
    if (loop_)
        loop_->quit();
}

void HTTPSocket::Request::Progress()
{
    if (limitMs_ > 0) {
        idle_.start(limitMs_);
        deadline_.setRemainingTime(limitMs_, Qt::PreciseTimer);
    }
}

void HTTPSocket::Request::Receive()
{
    if (socket_.bytesAvailable() > 0)
        received_ += socket_.readAll();
    const qsizetype start = BodyStart();
    if (start >= 0 && received_.size() - start > bodyLength_) {
        bodyLength_ = received_.size() - start;
        Progress();
    }
}

void HTTPSocket::Request::Finish()
{
    Receive();
    finished_ = true;
    if (loop_)
        loop_->quit();
}

qsizetype HTTPSocket::Request::BodyStart() const
{
    const qsizetype crlf = received_.indexOf("\r\n\r\n");
    const qsizetype lf = received_.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

void HTTPSocket::Request::WaitDispatching()
{
    QEventLoop loop;
    QObject::connect(&idle_, &QTimer::timeout, &loop, [this, &loop] {
        timedOut_ = true;
        loop.quit();
    });
    Progress();
    if (Done())
        return;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    // Left for another reason, such as the application quitting: give up.
    if (!Done())
        abandoned_ = true;
}

void HTTPSocket::Request::WaitBlocking()
{
    if (limitMs_ > 0)
        deadline_ = QDeadlineTimer(limitMs_, Qt::PreciseTimer);
    while (!Done()) {
        if (deadline_.hasExpired()) {
            timedOut_ = true;
            break;
        }
        const int wait = deadline_.isForever() ? -1 : static_cast<int>(deadline_.remainingTime());
        switch (socket_.state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            socket_.waitForConnected(wait);
            break;
        case QAbstractSocket::UnconnectedState:
            Finish();
            break;
        default:
            socket_.waitForReadyRead(wait);
            break;
        }
    }
}

HTTPSocket::~HTTPSocket()
{
    for (Request *request : Request::pending) {
        if (request->Owner() == this) {
            request->Detach();
            request->Abandon();
        }
    }
}

QString HTTPSocket::Get(const QString &url, int timeoutSeconds)
{
    Request request(this, timeoutSeconds);
    return QString::fromUtf8(request.Run(QUrl(url, QUrl::TolerantMode), yield_));
}

void HTTPSocket::Abort()
{
    for (Request *request : Request::pending) {
        if (request->Owner() == this)
            request->Abandon();
    }
}

void HTTPSocket::AbandonAll()
{
    for (Request *request : Request::pending)
        request->Abandon();
}
