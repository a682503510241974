#pragma once
// A stand-in for WordPress's REST API on a loopback server: its pages name the API's root in a Link header
// (a path, or ?rest_route= for plain permalinks), and each route answers as WordPress does unless a test
// answers it otherwise.
#include "tests/net/LoopbackServer.h"

#include <QUrlQuery>

#include <optional>

namespace harmona::testing_support {

inline HttpResponse json(int status, const QByteArray& body)
{
    return HttpResponse(status, "application/json; charset=UTF-8", body);
}

// `override` may answer a route instead (by the route's path, e.g. "wp/v2/posts"). The site is at /blog.
struct FakeWordPress {
    bool queryRoot = false;
    std::function<std::optional<HttpResponse>(const QString& route, const HttpRequest&)> override;

    LoopbackServer::Handler handler()
    {
        return [this](const HttpRequest& r) -> HttpResponse {
            const QUrl url = r.url();
            const QUrlQuery query(url);
            QString route;
            if (url.path().startsWith(QLatin1String("/blog/wp-json/")))
                route = url.path().mid(14);
            else if (query.hasQueryItem(QStringLiteral("rest_route")))
                route = query.queryItemValue(QStringLiteral("rest_route"), QUrl::FullyDecoded).mid(1);
            if (route.isNull()) {  // a page of the site
                HttpResponse page(200, "text/html; charset=UTF-8", "<!DOCTYPE html><html><head><title>ハルモナの試験</title></head></html>");
                const QByteArray host = r.header("Host");
                const QByteArray root = queryRoot ? "http://" + host + "/blog/?rest_route=/" : "http://" + host + "/blog/wp-json/";
                page.headers = {{"Link", "<" + root + ">; rel=\"https://api.w.org/\""}};
                return page;
            }
            if (override) {
                if (auto answer = override(route, r))
                    return *answer;
            }
            if (route == QLatin1String("wp/v2/users/me"))
                return json(200, R"({"id":2,"name":"kisha","slug":"kisha"})");
            if (route == QLatin1String("wp/v2/categories"))
                return json(200, R"([{"id":3,"name":"競馬 &amp; 予想"},{"id":4,"name":"競馬"}])");
            if (route == QLatin1String("wp/v2/tags") && r.method == "GET")
                return json(200, R"([{"id":7,"name":"G1"},{"id":8,"name":"G1+"}])");
            if (route == QLatin1String("wp/v2/tags"))
                return json(201, R"({"id":9,"name":"みなと特別"})");
            if (route == QLatin1String("wp/v2/posts"))
                return json(201, R"({"id":42,"status":"draft","link":"http://127.0.0.1/?p=42"})");
            return json(404, R"({"code":"rest_no_route","message":"No route was found matching the URL and request method.","data":{"status":404}})");
        };
    }
};

}  // namespace harmona::testing_support
