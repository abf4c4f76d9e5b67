#include "desktop/HostScript.h"

namespace quorvel::HostScript {

std::string_view source() {
    return R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.keldraHost;
  if (!handler) return;
  const post = (message) => handler.postMessage(message);
  const channels = new Map();
  let nextChannel = 1;
  const host = Object.freeze({
    // Starts a program of the host's list; onStdout gets each line of its output, from the first.
    spawnSidecar(program, args, onStdout) {
      const channel = nextChannel++;
      channels.set(channel, onStdout);
      return post({ op: 'spawn', program: String(program), args: Array.from(args ?? [], String), channel })
        .catch((error) => { channels.delete(channel); throw error; });
    },
    write: (pid, text) => post({ op: 'write', pid: Number(pid), text: String(text) }),
    kill: (pid) => post({ op: 'kill', pid: Number(pid) }),
    save: (options) => post({ op: 'save', options: options ?? {} }),
    open: (options) => post({ op: 'open', options: options ?? {} }),
    deliver(channel, line) {
      const onStdout = channels.get(channel);
      if (onStdout) onStdout(line);
    },
  });
  Object.defineProperty(window, '__KELDRA_HOST__', { value: host });
})();
)JS";
}

std::string_view deliverBody() {
    return "const host = window.__KELDRA_HOST__; if (host) host.deliver(channel, line);";
}

}  // namespace quorvel::HostScript
