#include "QuorvelCore/Secrets/ServiceTokenCommand.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Secrets/ServiceToken.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/ServiceToken.h"

namespace quorvel::ServiceTokenCommand {

namespace {

constexpr std::string_view spaces = " \t\r\n\v\f";

std::string_view withoutSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// The terminal's settings while its echo is off, put back by the signal that ends the command early
// (a Ctrl-C at the prompt), so the shell is not left without an echo. A signal the command was started
// with ignored stays ignored.
struct termios echoing {};
int echoOff = -1;
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction before[std::size(endingSignals)]{};

void restoreAndEnd(int signal) {
    if (echoOff >= 0)
        ::tcsetattr(echoOff, TCSAFLUSH, &echoing);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Turns the terminal's echo off for its lifetime; does nothing on what is not a terminal.
class HiddenInput {
  public:
    explicit HiddenInput(int fd) {
        if (!::isatty(fd) || ::tcgetattr(fd, &echoing) != 0)
            return;
        struct termios quiet = echoing;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        echoOff = fd;
        struct sigaction ending {};
        ending.sa_handler = restoreAndEnd;
        sigemptyset(&ending.sa_mask);
        for (size_t i = 0; i < std::size(endingSignals); ++i) {
            ::sigaction(endingSignals[i], nullptr, &before[i]);
            if (before[i].sa_handler != SIG_IGN)
                ::sigaction(endingSignals[i], &ending, nullptr);
        }
        if (::tcsetattr(fd, TCSAFLUSH, &quiet) != 0)
            release();
    }
    ~HiddenInput() {
        if (echoOff < 0)
            return;
        ::tcsetattr(echoOff, TCSAFLUSH, &echoing);
        release();
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

  private:
    static void release() {
        echoOff = -1;
        for (size_t i = 0; i < std::size(endingSignals); ++i)
            ::sigaction(endingSignals[i], &before[i], nullptr);
    }
};

// One line of the descriptor, without its line feed: at most longestLine + 1 bytes are read, so a
// longer line shows as too long and an endless input ends the read. `ended` says a line feed ended it.
std::string lineOf(int fd, bool& ended) {
    std::string line;
    char byte = 0;
    ended = false;
    while (line.size() <= longestLine) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (byte == '\n') {
            ended = true;
            break;
        }
        line += byte;
    }
    return line;
}

// What follows the first line, at most longestLine + 1 bytes of it. From a terminal only what was
// already sent: waiting there would wait for the user.
std::string restOf(int fd) {
    const bool terminal = ::isatty(fd);
    std::string rest;
    char chunk[4096];
    while (rest.size() <= longestLine) {
        if (terminal) {
            struct pollfd ready {
                fd, POLLIN, 0
            };
            if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN))
                break;
        }
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, longestLine + 1 - rest.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        rest.append(chunk, static_cast<size_t>(got));
    }
    return rest;
}

void say(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

std::optional<std::string> tokenOf(std::string_view line) {
    if (line.size() > longestLine)
        return std::nullopt;
    const std::string_view token = withoutSpaces(line);
    if (token.empty() ||
        !std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < '\x7f'; }))
        return std::nullopt;
    return std::string(token);
}

int run(const std::vector<std::string>& arguments, int input, std::FILE* out, std::FILE* err) {
    Linux::keepFilesPrivate();
    // What follows the command may be the token itself: it is not repeated.
    if (!arguments.empty()) {
        say(err, Strings::ServiceToken::fromInputOnly());
        return wrongUsage;
    }
    std::string line;
    {
        const HiddenInput hidden(input);
        if (::isatty(input)) {
            std::fputs(Strings::ServiceToken::prompt().c_str(), err);
            std::fflush(err);
        }
        bool ended = false;
        line = lineOf(input, ended);
        // A second line would be dropped without a word: input of more than one line is refused whole.
        if (ended && !withoutSpaces(restOf(input)).empty()) {
            say(err, Strings::ServiceToken::moreThanOneLine());
            say(err, std::string(usage));
            return notStored;
        }
    }
    const std::optional<std::string> token = tokenOf(line);
    if (!token && withoutSpaces(line).empty()) {
        say(err, Strings::ServiceToken::blank());
        return notStored;
    }
    if (!token) {
        say(err, Strings::ServiceToken::malformed());
        say(err, std::string(usage));
        return notStored;
    }
    try {
        setServiceToken(*token);
    } catch (const Keychain::Failure& failure) {
        say(err, Strings::ServiceToken::notStored(Strings::Errors::plain(failure)));
        return notStored;
    }
    say(out, Strings::ServiceToken::stored());
    return stored;
}

}  // namespace quorvel::ServiceTokenCommand
