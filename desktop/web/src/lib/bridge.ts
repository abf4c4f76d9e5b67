// The page's one connection to quorvel-server. Inside the desktop shell it starts the server as
// a child through the host's call channel and talks over the child's standard input and output;
// in a plain browser (development) it goes through the relay on 127.0.0.1 (port 1430 unless the
// relay's address names another, as the browser tests' relays on free ports do).

import type { AnswerOf, Method, ParamsOf, SameAnswer } from './requests';

export type Listener = (event: string) => void;
export type Params = Record<string, string | number | boolean | string[] | null>;

/** The host's call channel as the shell installs it (desktop/HostScript.cpp). */
export interface Host {
  spawnSidecar(program: string, args: string[], onStdout: (line: string) => void): Promise<number>;
  write(pid: number, text: string): Promise<unknown>;
  save?(options: { defaultPath?: string; filters?: { name: string; extensions: string[] }[] }): Promise<string | null>;
  open?(options: { filters?: { name: string; extensions: string[] }[] }): Promise<string | null>;
}

/** What the bridge needs of its surroundings, so that tests can stand in for the shell and the socket. */
declare global {
  /** The shell puts its call channel on the window before the page's scripts run. */
  var __KELDRA_HOST__: Host | undefined;
}

export interface BridgeEnvironment {
  host: Host | undefined;
  openSocket(url: string): WebSocket;
  relayToken: string | null;
  /** The relay's WebSocket port when the page's address names one. */
  relayPort?: number | null;
}

export const relayAddress = 'ws://127.0.0.1:1430';

/** The relay's socket on this machine; a port that is not a plain port number keeps the default. */
export function relaySocket(port: string | number | null | undefined): string {
  const n = Number(port);
  return Number.isInteger(n) && n > 0 && n < 65536 ? `ws://127.0.0.1:${n}` : relayAddress;
}
export const serverProgram = 'binaries/quorvel-server';
export const relayNotRunning =
  'The development bridge is not running: start it with “npm run relay” in desktop/web, then open the address it prints.';

export function browserEnvironment(): BridgeEnvironment {
  // No location outside a browser (the unit tests').
  const location: Location | undefined = globalThis.location;
  return {
    host: Bridge.host(),
    openSocket: (url) => new WebSocket(url),
    relayToken: location ? new URLSearchParams(location.search).get('relay') : null,
    relayPort: location ? Number(new URLSearchParams(location.search).get('port')) || null : null,
  };
}

interface Waiting {
  // A method, so that each request's own resolve is kept here as it is: the request map types the
  // answer that the server's line gives it.
  resolve(result: unknown): void;
  reject(error: Error): void;
  /** The result is wanted as its JSON text, unparsed. */
  text: boolean;
  method: Method;
}

// The server writes an answer as {"id":N,"result":...}: its result's text is found without
// parsing the line, so that an answer identical to the last one costs no parse.
const answerHead = /^\{"id":(\d+),"result":/;
// Or, for a view whose text is the last one it sent whole for that method, {"id":N,"same":K}.
const sameAnswer = /^\{"id":(\d+),"same":(\d+)\}$/;

/** The last answer of a method whose result came whole and was not null: the one a same answer names. */
interface Held {
  id: number;
  text: string;
}

export class Bridge {
  private next = 1;
  private readonly waiting = new Map<number, Waiting>();
  private readonly listeners = new Set<Listener>();
  private readonly held = new Map<Method, Held>();
  private send: (text: string) => void = () => {};
  /** The pieces of a long line come so far through the relay. */
  private pieces: string[] = [];

  /** The shell's call channel, or nothing outside the desktop shell. */
  static host(): Host | undefined {
    return globalThis.__KELDRA_HOST__;
  }

  constructor(private readonly environment: BridgeEnvironment = browserEnvironment()) {}

  /** Completes when requests can be sent; fails with a message the root page shows. */
  start(): Promise<void> {
    return this.environment.host ? this.startSidecar(this.environment.host) : this.startSocket();
  }

  private async startSidecar(host: Host): Promise<void> {
    // The output handler is in place before the child starts, so nothing it writes at once is lost.
    const pid = await host.spawnSidecar(serverProgram, [], (line) => this.receive(line));
    this.send = (text) => {
      void host.write(pid, text + '\n').catch(() => {});
    };
  }

  private startSocket(): Promise<void> {
    return new Promise((resolve, reject) => {
      const token = this.environment.relayToken;
      const address = relaySocket(this.environment.relayPort);
      let socket: WebSocket;
      try {
        socket = this.environment.openSocket(token ? `${address}/?token=${encodeURIComponent(token)}` : address);
      } catch {
        reject(new Error(relayNotRunning));
        return;
      }
      let opened = false;
      socket.onmessage = (message) => this.piece(String(message.data));
      socket.onopen = () => {
        opened = true;
        this.send = (text) => socket.send(text);
        resolve();
      };
      socket.onerror = () => {
        if (!opened) reject(new Error(relayNotRunning));
      };
    });
  }

  /**
   * Sends one request of the request map (requests.ts); the promise holds the answer's result or
   * fails with the server's error text.
   */
  call<M extends Method>(method: M, params?: ParamsOf<M>): Promise<AnswerOf<M>> {
    return this.ask<AnswerOf<M>>(method, params, false);
  }

  /** Sends one request of the map with its parameters; the promise holds the answer's result as its JSON text. */
  callText<M extends Method>(method: M, params?: ParamsOf<M>): Promise<string> {
    return this.ask<string>(method, params, true);
  }

  private ask<T>(method: Method, params: object | undefined, text: boolean): Promise<T> {
    const id = this.next++;
    const answer = new Promise<T>((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, text, method });
    });
    const request: { id: number; method: string; params?: object } = { id, method };
    if (params !== undefined) request.params = params;
    this.send(JSON.stringify(request));
    return answer;
  }

  /** Adds a listener of the server's events; the function returned removes it. */
  onEvent(listener: Listener): () => void {
    const entry: Listener = (event) => listener(event);
    this.listeners.add(entry);
    return () => {
      this.listeners.delete(entry);
    };
  }

  /**
   * One message of the relay: a line, or a piece of a long one (every piece but the last starts
   * with "+", which no line of the server does), taken in as it comes and read once whole.
   */
  piece(text: string): void {
      if (text.startsWith('+')) {
          this.pieces.push(text.slice(1));
          return;
      }
      if (!this.pieces.length) {
          this.receive(text);
          return;
      }
      this.pieces.push(text);
      const line = this.pieces.join('');
      this.pieces = [];
      this.receive(line);
  }

  /** One line of the server's output. */
  receive(text: string): void {
    const line = text.trim();
    if (!line) return;
    const head = answerHead.exec(line);
    const asked = head && line.endsWith('}') ? this.waiting.get(Number(head[1])) : undefined;
    // The result's text as the server wrote it, when the line is of its own spelling.
    const written = head && asked ? line.slice(head[0].length, -1) : null;
    if (written !== null && asked?.text) {
      this.waiting.delete(Number(head?.[1]));
      this.hold(asked.method, Number(head?.[1]), written);
      asked.resolve(written);
      return;
    }
    const same = sameAnswer.exec(line);
    if (same) {
      this.answerSame({ id: Number(same[1]), same: Number(same[2]) });
      return;
    }
    let value: unknown;
    try {
      value = JSON.parse(line);
    } catch {
      return;
    }
    if (typeof value !== 'object' || value === null) return;
    const message = value as { event?: unknown; id?: unknown; error?: unknown; result?: unknown; same?: unknown };
    if (typeof message.event === 'string' && message.event !== '') {
      for (const listener of [...this.listeners]) if (this.listeners.has(listener)) listener(message.event);
      return;
    }
    if (typeof message.id !== 'number') return;
    if (typeof message.same === 'number') {
      this.answerSame({ id: message.id, same: message.same });
      return;
    }
    const waiting = this.waiting.get(message.id);
    if (!waiting) return;
    this.waiting.delete(message.id);
    if (typeof message.error === 'string' && message.error !== '') {
      waiting.reject(new Error(message.error));
      return;
    }
    // The text as written is the result's only in a line of the id and the result alone.
    const result = written !== null && Object.keys(message).length === 2 ? written : JSON.stringify(message.result ?? null);
    this.hold(waiting.method, message.id, result);
    if (waiting.text) waiting.resolve(result);
    else waiting.resolve(message.result ?? null);
  }

  /** Keeps a method's whole result, the one its next same answer names; null keeps the one before. */
  private hold(method: Method, id: number, result: string): void {
    if (result !== 'null') this.held.set(method, { id, text: result });
  }

  /** The result of a same answer: the text of the earlier answer it names, which must be the one held. */
  private answerSame(answer: SameAnswer): void {
    const waiting = this.waiting.get(answer.id);
    if (!waiting) return;
    this.waiting.delete(answer.id);
    const held = this.held.get(waiting.method);
    if (held?.id !== answer.same) {
      waiting.reject(new Error(`${waiting.method}: the answer names an earlier one (${answer.same}) this page does not hold`));
      return;
    }
    waiting.resolve(waiting.text ? held.text : JSON.parse(held.text));
  }
}
