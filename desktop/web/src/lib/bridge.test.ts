import {describe, expect, it, vi} from 'vitest';

import {bytePieces, pieces} from '../../relay/pieces.mjs';

import { Bridge, relayNotRunning, relaySocket, serverProgram, type BridgeEnvironment, type Host } from './bridge';
import { Same, ViewTexts } from './views';

// A stand-in for the shell's call channel: records what the page writes and lets the test play
// the server's lines.
function fakeHost() {
  const written: string[] = [];
  let output: (line: string) => void = () => {};
  const started: { program: string; args: string[] }[] = [];
  const host: Host = {
    async spawnSidecar(program, args, onStdout) {
      started.push({ program, args });
      output = onStdout;
      onStdout('{"event":"changed"}'); // a line written at once by the child is not lost
      return 42;
    },
    async write(_pid, text) {
      written.push(text);
    },
  };
  const environment: BridgeEnvironment = { host, openSocket: () => { throw new Error('no socket'); }, relayToken: null };
  return { environment, written, started, serverSays: (line: string) => output(line) };
}

async function startedBridge() {
  const fake = fakeHost();
  const bridge = new Bridge(fake.environment);
  await bridge.start();
  return { bridge, ...fake };
}

describe('Bridge', () => {
  it('starts the server without arguments and writes each request as one compact line', async () => {
    const { bridge, written, started } = await startedBridge();
    expect(started).toEqual([{ program: serverProgram, args: [] }]);
    void bridge.call('hello');
    void bridge.callText('reviewsFilter', { place: 'a "b"', stars: 3, unansweredOnly: true });
    expect(written).toEqual([
      '{"id":1,"method":"hello"}\n',
      '{"id":2,"method":"reviewsFilter","params":{"place":"a \\"b\\"","stars":3,"unansweredOnly":true}}\n',
    ]);
  });

  it('asks a view it holds again as it asked it first, and takes the answer of id and result', async () => {
    const { bridge, written, serverSays } = await startedBridge();
    // As the root page asks its views.
    const views = new ViewTexts((method, params) => bridge.callText(method, params),
      (method) => (method === 'keywords' ? { rowsFrom: 0, rowsTo: 160 } : undefined));
    const answer = (n: number, result: string) => serverSays(`{"id":${n},"result":${result}}`);
    const first = views.call('overview');
    const table = views.call('keywords');
    answer(1, '{"needles":[1]}');
    answer(2, '{"rows":[]}');
    expect(await first).toEqual({ needles: [1] });
    expect(await table).toEqual({ rows: [] });
    const again = views.call('overview');
    const tableAgain = views.call('keywords');
    answer(3, '{"needles":[1]}');
    answer(4, '{"rows":[]}');
    expect(await again).toBeInstanceOf(Same);
    expect(await tableAgain).toBeInstanceOf(Same);
    expect(written).toEqual([
      '{"id":1,"method":"overview"}\n',
      '{"id":2,"method":"keywords","params":{"rowsFrom":0,"rowsTo":160}}\n',
      '{"id":3,"method":"overview"}\n',
      '{"id":4,"method":"keywords","params":{"rowsFrom":0,"rowsTo":160}}\n',
    ]);
  });

  it('takes a same answer as the text of the answer it names, the last whole one of its method', async () => {
    const { bridge, serverSays } = await startedBridge();
    const views = new ViewTexts((method, params) => bridge.callText(method, params));
    const first = views.call('overview');
    const table = bridge.call('keywords');
    serverSays('{"id":1,"result":{"needles":[1]}}');
    serverSays('{"id":2,"result":{"rows":[]}}');
    const shown = await first;
    expect(shown).toEqual({ needles: [1] });
    await expect(table).resolves.toEqual({ rows: [] });
    // Each request in turn, answered with the line made for its id.
    let id = 2;
    const asked = (method: 'overview' | 'keywords', line: (id: number) => string) => {
      const answer = method === 'overview' ? views.call(method) : bridge.call(method);
      serverSays(line(++id));
      return answer;
    };
    // Null keeps the text held; shown again, the page draws the object it had.
    expect(await asked('overview', (id) => `{"id":${id},"result":null}`)).toBeNull();
    expect(await asked('overview', (id) => `{"id":${id},"same":1}`)).toBe(shown);
    expect(await asked('overview', (id) => `{"id":${id},"same":1}`)).toBeInstanceOf(Same);
    // A call that parses its answer gets the value of the text held for its method.
    await expect(asked('keywords', (id) => `{ "id": ${id}, "same": 2 }`)).resolves.toEqual({ rows: [] });
    // A failure and a same answer carry no text: the one held stays.
    await expect(asked('overview', (id) => `{"id":${id},"error":"overview: the answer could not be written"}`)).rejects.toThrow('could not be written');
    expect(await asked('overview', (id) => `{"id":${id},"same":1}`)).toBeInstanceOf(Same);
    // An answer that names one the page does not hold for that method fails rather than show another text.
    await expect(asked('keywords', (id) => `{"id":${id},"same":1}`)).rejects.toThrow('keywords: the answer names an earlier one (1) this page does not hold');
    await expect(asked('overview', (id) => `{"id":${id},"same":${id - 1}}`)).rejects.toThrow('does not hold');
    // A new whole text is the one held from then on.
    expect(await asked('overview', (id) => `{"id":${id},"result":{"needles":[2]}}`)).toEqual({ needles: [2] });
    const newer = id;
    await expect(asked('overview', (id) => `{"id":${id},"same":1}`)).rejects.toThrow('does not hold');
    expect(await asked('overview', (id) => `{"id":${id},"same":${newer}}`)).toBeInstanceOf(Same);
  });

  it('settles each call by its id only, once', async () => {
    const { bridge, serverSays } = await startedBridge();
    const first = bridge.call('hello');
    const second = bridge.call('toolbar');
    const third = bridge.call('keyword');
    const fourth = bridge.call('exportName');
    serverSays('{"id":2,"result":{"x":1}}');
    serverSays('  {"id":1,"result":null}\r\n');
    serverSays('{"id":1,"result":"again"}'); // a second answer changes nothing
    serverSays('{"id":99,"result":1}'); // nobody waits
    serverSays('{"id":3,"error":"keyword: unknown phrase"}');
    serverSays('{"id":4,"error":"","result":7}'); // an empty error is no failure
    await expect(second).resolves.toEqual({ x: 1 });
    await expect(first).resolves.toBeNull();
    await expect(third).rejects.toThrow('keyword: unknown phrase');
    await expect(fourth).resolves.toBe(7);
  });

  it('hands a text call its result as the server wrote it, unparsed', async () => {
    const { bridge, serverSays } = await startedBridge();
    const view = bridge.callText('overview');
    const failing = bridge.callText('keyword');
    const spaced = bridge.callText('sidebar');
    const plain = bridge.call('toolbar');
    const parse = vi.spyOn(JSON, 'parse');
    serverSays('{"id":1,"result":{"b":[1, 2],"a":"x}"}}');
    serverSays('{"id":2,"error":"keyword: unknown phrase"}');
    serverSays('{ "result": {"z":1}, "id": 3 }'); // another spelling of the line: its result written again
    serverSays('{"id":4,"result":{"x":1}}');
    await expect(view).resolves.toBe('{"b":[1, 2],"a":"x}"}');
    expect(parse).toHaveBeenCalledTimes(3); // the error, the other spelling and the plain call; never the first
    parse.mockRestore();
    await expect(failing).rejects.toThrow('keyword: unknown phrase');
    await expect(spaced).resolves.toBe('{"z":1}');
    await expect(plain).resolves.toEqual({ x: 1 });
  });

  it('hands events to every listener in the order of adding, never as answers', async () => {
    const { bridge, serverSays } = await startedBridge();
    const heard: string[] = [];
    bridge.onEvent((e) => heard.push('first ' + e));
    const remove = bridge.onEvent((e) => heard.push('second ' + e));
    bridge.onEvent((e) => heard.push('third ' + e));
    const pending = bridge.call('back');
    serverSays('{"event":"changed","id":1}');
    remove();
    serverSays('{"event":"changed"}');
    serverSays('{"event":""}');
    expect(heard).toEqual(['first changed', 'second changed', 'third changed', 'first changed', 'third changed']);
    serverSays('{"id":1,"result":true}');
    await expect(pending).resolves.toBe(true);
  });

  it('ignores blank lines, lines that are not JSON and failures without an id', async () => {
    const { bridge, serverSays } = await startedBridge();
    const pending = bridge.call('back');
    for (const line of ['', '   ', 'not json', '{"error":"unreadable request"}', '[1,2]', '7'])
      expect(() => serverSays(line)).not.toThrow();
    serverSays('{"id":1,"result":"ok"}');
    await expect(pending).resolves.toBe('ok');
  });

  it('ids keep growing and never repeat', async () => {
    const { bridge, written } = await startedBridge();
    for (let i = 0; i < 5; i++) void bridge.call('back');
    expect(written.map((w): unknown => JSON.parse(w))).toMatchObject([1, 2, 3, 4, 5].map((id) => ({ id })));
  });

  it('outside the shell without a relay, start fails and nothing is sent', async () => {
    const sent: string[] = [];
    const socket = {
      onopen: null as null | (() => void),
      onerror: null as null | (() => void),
      onmessage: null,
      send: (t: string) => sent.push(t),
    };
    const bridge = new Bridge({ host: undefined, openSocket: () => socket as unknown as WebSocket, relayToken: null });
    const started = bridge.start();
    socket.onerror?.();
    await expect(started).rejects.toThrow(relayNotRunning);
    void bridge.call('hello');
    expect(sent).toEqual([]);
  });

  it('through the relay, presents its token and sends requests as messages without a line feed', async () => {
    const sent: string[] = [];
    let url = '';
    const socket = {
      onopen: null as null | (() => void),
      onerror: null,
      onmessage: null as null | ((m: { data: string }) => void),
      send: (t: string) => sent.push(t),
    };
    const bridge = new Bridge({
      host: undefined,
      openSocket: (u) => { url = u; return socket as unknown as WebSocket; },
      relayToken: 'a b',
    });
    const started = bridge.start();
    socket.onopen?.();
    await started;
    expect(url).toBe('ws://127.0.0.1:1430/?token=a%20b');
    const answer = bridge.call('hello');
    expect(sent).toEqual(['{"id":1,"method":"hello"}']);
    socket.onmessage?.({ data: '{"id":1,"result":{"name":"Keldra"}}' });
    await expect(answer).resolves.toEqual({ name: 'Keldra' });
  });
  // A bridge started on a stand-in for the relay's socket, whose messages the test plays.
  async function relayBridge() {
      const socket = {
          onopen: null as null | (() => void),
          onerror: null,
          onmessage: null as null | ((m: {data: string}) => void),
          send: () => {}
      };
      const bridge =
          new Bridge({host: undefined, openSocket: () => socket as unknown as WebSocket, relayToken: null});
      const started = bridge.start();
      socket.onopen?.();
      await started;
      return {socket, bridge};
  }
  // A line as the relay sends it, cut into pieces of 8 characters at most.
  const long = '{"id":1,"result":"' +
      'x'.repeat(40) + '"}';
  const pairs = '{"id":1,"result":"a' +
      '😀'.repeat(20) + '"}';
  const lone = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
  it.each([
      ['a short line, one message', '{"id":1,"result":"ok"}', 1],
      ['a long line, in pieces', long, 8],
      ['pairs of surrogates never split', pairs, 8],
      ['a line of exactly one piece', '{"id":1,"result":0}', 19],
  ])('through the relay, %s arrives whole', async (_, line, length) => {
      const {socket, bridge} = await relayBridge();
      const sent = pieces(line, length);
      if (line.length > length)
          expect(sent.length).toBeGreaterThan(1);
      for (const piece of sent) {
          expect(piece.replace(/^\+/, '').length).toBeLessThanOrEqual(length);
          expect(piece).not.toMatch(lone);
      }
      const events: string[] = [];
      bridge.onEvent((e) => events.push(e));
      const answer = bridge.callText('overview');
      for (const piece of sent)
          socket.onmessage?.({data: piece});
      socket.onmessage?.({data: '{"event":"changed"}'});
      await expect(answer).resolves.toBe(line.slice('{"id":1,"result":'.length, -1));
      expect(events).toEqual(['changed']);
  });
  // The relay's pieces of a line's own bytes: each a whole text, as a browser decodes a message.
  it.each([
      ['a short line, one message', '{"id":1,"result":"ok"}', 64],
      ['a long line, in pieces', long, 8],
      ['two-, three- and four-byte characters never split', '{"id":1,"result":"a' + 'é€😀'.repeat(12) + '"}', 8],
      ['a piece as long as one character', '{"id":1,"result":"' + '😀'.repeat(6) + '"}', 4],
  ])('through the relay as bytes, %s arrives whole', async (_, line, length) => {
      const {socket, bridge} = await relayBridge();
      const bytes = new TextEncoder().encode(line);
      const sent = bytePieces(bytes, length);
      if (bytes.length > length)
          expect(sent.length).toBeGreaterThan(1);
      const strict = new TextDecoder('utf-8', {fatal: true});
      const texts = sent.map((piece) => strict.decode(piece));  // throws on a cut character
      for (const [i, piece] of sent.entries())
          expect(piece.length - (texts[i].startsWith('+') ? 1 : 0)).toBeLessThanOrEqual(length);
      expect(texts.slice(0, -1).every((text) => text.startsWith('+'))).toBe(true);
      const answer = bridge.callText('overview');
      for (const text of texts)
          socket.onmessage?.({data: text});
      await expect(answer).resolves.toBe(line.slice('{"id":1,"result":'.length, -1));
  });
  it.each([
    [null, 'ws://127.0.0.1:1430'],
    [41234, 'ws://127.0.0.1:41234'],
    ['41234', 'ws://127.0.0.1:41234'],
    ['1430@evil.example', 'ws://127.0.0.1:1430'],
    [0, 'ws://127.0.0.1:1430'],
    [70000, 'ws://127.0.0.1:1430'],
  ])('the relay socket for port %s is %s', (port, address) => {
    expect(relaySocket(port)).toBe(address);
  });
});
