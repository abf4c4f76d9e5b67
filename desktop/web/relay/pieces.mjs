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
