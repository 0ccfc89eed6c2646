#pragma once
// The clock and HTTP of the web readers' fuzz targets: a fixed time, and an answer that is
// the fuzz input itself, given without a network.

#include <QTimeZone>

#include "platform/Clock.h"
#include "platform/Http.h"

class FuzzClock : public Clock {
public:
    explicit FuzzClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime nowLocal() const override { return now_.toLocalTime(); }
    QDateTime nowUtc() const override { return now_.toUTC(); }

private:
    QDateTime now_;
};

// Every call is already finished when start returns, with `answer` as its body.
class FuzzHttp : public Http {
public:
    QByteArray answer;
    std::unique_ptr<HttpCall> start(const HttpRequest&) override {
        auto call = std::make_unique<Answered>();
        HttpResult result;
        result.ok = true;
        result.status = 200;
        result.body = answer;
        call->Give(result);
        return call;
    }

private:
    class Answered : public HttpCall {
    public:
        void Give(const HttpResult& result) { finish(result); }
        void abort() override {}
    };
};
