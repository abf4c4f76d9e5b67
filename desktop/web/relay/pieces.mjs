// A long line goes as several messages, so that the page takes it in as several short tasks
// rather than one long one: every piece but the last starts with "+", which no line of the server
// does (each is a JSON object). A piece never ends inside a surrogate pair.
export const pieceLength = 64 * 1024;

/**
 * The messages that carry one line.
 * @param {string} line
 * @param {number} [length] the most characters of the line in one message
 * @returns {string[]}
 */
export function pieces(line, length = pieceLength) {
  const sent = [];
  let at = 0;
  while (line.length - at > length) {
    let end = at + length;
    const code = line.charCodeAt(end - 1);
    if (code >= 0xd800 && code <= 0xdbff) end -= 1;
    sent.push('+' + line.slice(at, end));
    at = end;
  }
  sent.push(line.slice(at));
  return sent;
}

const plus = 0x2b;

/**
 * The same for a line as the server wrote it, in UTF-8: pieces of `length` bytes at most, each cut
 * after a whole character, so that each is sent as the text it holds without decoding the line
 * and encoding it again.
 * @param {Uint8Array} line
 * @param {number} [length] the most bytes of the line in one message
 * @returns {Uint8Array[]}
 */
export function bytePieces(line, length = pieceLength) {
  const sent = [];
  let at = 0;
  while (line.length - at > length) {
    let end = at + length;
    // 10xxxxxx continues a character begun before it
    while (end > at + 1 && (line[end] & 0xc0) === 0x80) end -= 1;
    const piece = new Uint8Array(end - at + 1);
    piece[0] = plus;
    piece.set(line.subarray(at, end), 1);
    sent.push(piece);
    at = end;
  }
  sent.push(line.subarray(at));
  return sent;
}
