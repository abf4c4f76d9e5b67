#pragma once
// A transport that answers from recorded store answers instead of the network, for tests of the
// whole wiring: each request is matched by method, host, path and some of its query values against
// a table of routes, and the first route that fits answers with its file. A route's host that begins
// with "." matches every host under that domain, and an empty path matches every path. Anything
// unknown answers 404. The connectivity probe's address always answers, so the machine counts as online.
// Every request is kept in the order it was sent. Safe to call from several threads at once.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Web/ConnectivityProbe.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel::testing {

class RecordedTransport final : public HTTPTransport {
  public:
    struct Route {
        std::string host;                           // exact, or ".domain" for any host under it
        std::string path;                           // exact, without the query; empty: any
        std::map<std::string, std::string> values;  // query values that must match, decoded
        std::string body;
        int64_t status = 200;
        std::map<std::string, std::string> headers{};
        // Request headers, by the name the request builder writes, whose values must begin so.
        std::map<std::string, std::string> sentHeaders{};
    };

    // Adds a route answering with the content of `file`; `sentHeaders` are request headers whose
    // values must begin with the given text.
    void answer(std::string host, std::string path, std::map<std::string, std::string> values,
                const std::filesystem::path& file, std::map<std::string, std::string> headers = {},
                std::map<std::string, std::string> sentHeaders = {}) {
        std::lock_guard lock(mutex_);
        routes_.push_back(Route{std::move(host), std::move(path), std::move(values), contents(file), 200,
                                std::move(headers), std::move(sentHeaders)});
    }

    // Called with every request before it is answered, outside the transport's lock.
    void onSend(std::function<void(const HTTPRequest&)> hook) {
        std::lock_guard lock(mutex_);
        onSend_ = std::move(hook);
    }

    HTTPResponse send(const HTTPRequest& request) override {
        std::function<void(const HTTPRequest&)> hook;
        {
            std::lock_guard lock(mutex_);
            hook = onSend_;
        }
        if (hook)
            hook(request);
        const std::string host = request.host();
        const std::string path = pathOf(request.url);
        const std::map<std::string, std::string> values = queryValues(request.url);
        std::lock_guard lock(mutex_);
        sent_.push_back(request);
        if (request.url == ConnectivityProbe::address())
            return HTTPResponse(200, {{"Content-Type", "text/html"}}, "<HTML><BODY>Success</BODY></HTML>");
        for (const Route& route : routes_) {
            const bool hostFits =
                route.host.starts_with(".") ? host.ends_with(route.host) : route.host == host;
            if (!hostFits || (!route.path.empty() && route.path != path))
                continue;
            bool fits = true;
            for (const auto& [name, value] : route.values) {
                const auto found = values.find(name);
                fits = fits && found != values.end() && found->second == value;
            }
            for (const auto& [name, start] : route.sentHeaders) {
                const auto found = request.headers.find(name);
                fits = fits && found != request.headers.end() && found->second.starts_with(start);
            }
            if (fits)
                return HTTPResponse(route.status, route.headers, route.body);
        }
        return HTTPResponse(404, {{"Content-Type", "text/plain"}}, "not recorded");
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

    // The path of an absolute URL, without query or fragment; "/" when it names none.
    static std::string pathOf(const std::string& url) {
        const size_t scheme = url.find("://");
        const size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (start == std::string::npos)
            return "/";
        const size_t end = url.find_first_of("?#", start);
        return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    // The query values of a URL, form-decoded ("+" is a space); the first of repeated names wins.
    static std::map<std::string, std::string> queryValues(const std::string& url) {
        std::map<std::string, std::string> values;
        for (const WebAddress::QueryPart& part : WebAddress::queryParts(url)) {
            std::string raw(part.value.value_or(""));
            for (char& c : raw) {
                if (c == '+')
                    c = ' ';
            }
            values.emplace(std::string(part.name), WebAddress::percentDecoded(raw).value_or(raw));
        }
        return values;
    }

  private:
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("no recorded answer at " + file.string());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    mutable std::mutex mutex_;
    std::vector<Route> routes_;
    std::function<void(const HTTPRequest&)> onSend_;
    std::vector<HTTPRequest> sent_;
};

}  // namespace quorvel::testing
