#pragma once

#include <QString>

// A synchronous HTTP/1.0 GET, one object per request.
//
// Get returns the body that arrived (the bytes after the header block) as
// UTF-8 text. The status is not looked at and redirects are not followed. It
// ends when the server closes the connection, when the connection fails, or
// after timeoutSeconds without progress: a change of the connection's state
// or more body text. A time-out keeps the body received so far; a failure (a
// connection reset part-way included), a header block that never completed
// and an abandoned wait give the empty text. The first 64 KB of a body end
// the wait as the server's closing would.
//
// With Yield true the event loop keeps dispatching events while Get waits, so
// anything may happen meanwhile, even the destruction of this object: Get then
// returns the empty text without touching it.
class HTTPSocket
{
public:
    HTTPSocket() = default;
    ~HTTPSocket();
    HTTPSocket(const HTTPSocket &) = delete;
    HTTPSocket &operator=(const HTTPSocket &) = delete;

    bool Yield() const { return yield_; }
    void SetYield(bool yield) { yield_ = yield; }

    // A timeoutSeconds of 0 or less means no limit.
    QString Get(const QString &url, int timeoutSeconds);

    // Makes this object's pending Get return at once with the empty text.
    void Abort();
    // The same for every pending Get, e.g. when the application begins to quit.
    static void AbandonAll();

private:
    class Request;

    bool yield_ = false;
};
