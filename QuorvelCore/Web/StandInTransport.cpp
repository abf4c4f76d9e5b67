/*
 * Sends requests to a loopback address when the environment variable names one. live picks the
 * transport: configured reads the variable, origin checks it, and a refused or absent value leads
 * to a plain CurlTransport. When a value is accepted, send rewrites each request with redirected
 * and hands the copy to its own curl transport, so the caller's request is untouched.
 */
#include "QuorvelCore/Web/StandInTransport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include <fmt/format.h>

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

namespace {

bool isPort(std::string_view text) {
    if (text.empty() || text.size() > 5 || text.front() == '0')
        return false;
    // At most five characters, all digits, keep std::stoi below from throwing; the last test then
    // refuses values such as 70000.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(std::string(text)) <= 65535;
}

}  // namespace

std::optional<std::string> StandInTransport::origin(std::string_view value) {
    for (std::string_view host : {std::string_view("127.0.0.1:"), std::string_view("[::1]:")}) {
        if (value.starts_with(host) && isPort(value.substr(host.size())))
            return "http://" + std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> StandInTransport::configured() {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::optional<std::string> chosen = origin(value);
    // Every transport the program makes asks again: one line says it.
    static std::once_flag told;
    if (!chosen)
        std::call_once(told, [] {
            Log::line(fmt::format("{} ignored: only 127.0.0.1:PORT or [::1]:PORT is accepted", variable));
        });
    return chosen;
}

std::shared_ptr<HTTPTransport> StandInTransport::live(double timeout, std::optional<double> resourceTimeout) {
    if (std::optional<std::string> chosen = configured())
        return std::make_shared<StandInTransport>(std::move(*chosen), timeout, resourceTimeout);
    return std::make_shared<CurlTransport>(timeout, resourceTimeout);
}

HTTPRequest StandInTransport::redirected(const HTTPRequest& request, std::string_view origin) {
    HTTPRequest local = request;
    const size_t scheme = request.url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t path = request.url.find_first_of("/?#", start);
    local.url = std::string(origin) + (path == std::string::npos ? "/" : "");
    if (path != std::string::npos) {
        if (request.url[path] != '/')
            local.url += '/';
        local.url += request.url.substr(path);
    }
    // A Host header the builder wrote stays as it was; names are matched without regard to case.
    const bool named = std::any_of(request.headers.begin(), request.headers.end(), [](const auto& header) {
        std::string name = header.first;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return name == "host";
    });
    if (!named)
        local.headers["Host"] =
            request.url.substr(start, (path == std::string::npos ? request.url.size() : path) - start);
    return local;
}

// The origin is a plain http address, so the inner transport is given the option that allows this
// for loopback.
StandInTransport::StandInTransport(std::string origin, double timeout, std::optional<double> resourceTimeout)
    : origin_(std::move(origin)),
      curl_(timeout, resourceTimeout, CurlTransport::Options{.allowPlainHTTPForLoopback = true}) {}

HTTPResponse StandInTransport::send(const HTTPRequest& request) {
    return curl_.send(redirected(request, origin_));
}

}  // namespace quorvel
