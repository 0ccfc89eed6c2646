#pragma once
// Answers web requests by their path and query, without a network, whatever order they
// are sent in: the double for clients that run several requests at once. A request
// without a route is answered 404. Every call finishes on the next turn of the event loop.

#include <QString>
#include <map>
#include <vector>

#include "platform/Http.h"

class RoutedHttp : public Http {
public:
    std::unique_ptr<HttpCall> start(const HttpRequest& request) override;
    // "/markets/prices" or "/markets/10000002/orders?order_type=all&type_id=34".
    static QString Route(const QUrl& url);
    std::map<QString, HttpResult> routes;
    std::vector<HttpRequest> requests;
    // The requests of one route, in the order sent.
    int Count(const QString& route) const;
};

// A 200 answer with JSON and the headers given.
HttpResult JsonAnswer(const QByteArray& body, HttpHeaders headers = {});
