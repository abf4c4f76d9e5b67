// Draws the panel's drop shadow (0 3px 24px, black at 4.3%, around a 14 px corner) into
// src/lib/look/panel-shadow.png, the nine-slice base.css lays around every panel as a border image.
// The window paints on the processor when it has no graphics device, and there a blurred box-shadow
// is blurred again at every repaint of every panel; a border image of the same shadow is copied.
//
// The shadow is worked out the way a box-shadow is: the panel's rounded box moved down 3 px, blurred
// with a Gaussian whose standard deviation is half the 24 px blur, and cut away under the box itself.
// Run it again (node scripts/panel-shadow.mjs) after changing the shadow; base.css's slice, width
// and outset are `outside + inside`, `outside + inside` and `outside` below.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const shadow = { offsetY: 3, blur: 24, alpha: 0.043, radius: 14 };
/** How far past the box the image reaches: beyond it the shadow is below half a level of 255. */
const outside = 40;
/** How far into the box along each edge a corner's slice reaches: past the corner's curve by more
 *  than 1.6 deviations, where the corner no longer changes the edge's shadow by a level. */
const inside = 34;

const sigma = shadow.blur / 2;
const box = 240; // the panel worked out, big enough that its edges' middles see no corner

/**
 * The share of pixel (x, y) inside the rounded box at (left, top), from 8 × 8 samples.
 * @param {number} x @param {number} y @param {number} left @param {number} top
 */
function coverage(x, y, left, top) {
  const samples = 8;
  let inBox = 0;
  for (let i = 0; i < samples; i++) for (let j = 0; j < samples; j++) {
    const px = x + (i + 0.5) / samples - left, py = y + (j + 0.5) / samples - top;
    if (px < 0 || py < 0 || px > box || py > box) continue;
    const cx = Math.min(Math.max(px, shadow.radius), box - shadow.radius);
    const cy = Math.min(Math.max(py, shadow.radius), box - shadow.radius);
    if ((px - cx) ** 2 + (py - cy) ** 2 <= shadow.radius ** 2) inBox++;
  }
  return inBox / samples ** 2;
}

/** @param {Float64Array} plane @param {number} size */
function blurred(plane, size) {
  const reach = Math.ceil(4 * sigma);
  const kernel = Array.from({ length: 2 * reach + 1 }, (_, i) => Math.exp(-((i - reach) ** 2) / (2 * sigma * sigma)));
  const total = kernel.reduce((a, b) => a + b, 0);
  /** @param {Float64Array} from @param {boolean} step */
  const pass = (from, step) => {
    const to = new Float64Array(size * size);
    for (let y = 0; y < size; y++) for (let x = 0; x < size; x++) {
      let sum = 0;
      for (let k = -reach; k <= reach; k++) {
        const [sx, sy] = step ? [x, y + k] : [x + k, y];
        if (sx >= 0 && sy >= 0 && sx < size && sy < size) sum += kernel[k + reach] * from[sy * size + sx];
      }
      to[y * size + x] = sum / total;
    }
    return to;
  };
  return pass(pass(plane, false), true);
}

/** The nine-slice's alpha, a row at a time: the corners as worked out, one row and column of the
 *  edges' middles between them, and a clear middle. */
function shadowSlices() {
  const margin = outside + Math.ceil(4 * sigma);
  const size = box + 2 * margin;
  const moved = new Float64Array(size * size);
  for (let y = 0; y < size; y++) for (let x = 0; x < size; x++) moved[y * size + x] = coverage(x, y, margin, margin + shadow.offsetY);
  const spread = blurred(moved, size);
  const corner = outside + inside;
  const side = 2 * corner + 1;
  // An image pixel's pixel in the worked-out plane.
  /** @param {number} i */
  const from = (i) => (i < corner ? margin - outside + i : i === corner ? margin + box / 2 : margin + box + outside - side + i);
  const alpha = new Uint8Array(side * side);
  for (let y = 0; y < side; y++) for (let x = 0; x < side; x++) {
    const sx = from(x), sy = from(y);
    const cut = 1 - coverage(sx, sy, margin, margin);
    alpha[y * side + x] = Math.round(255 * shadow.alpha * spread[sy * size + sx] * cut);
  }
  return { side, alpha };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
/** @param {Uint8Array} bytes */
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
/** @param {string} type @param {Buffer} data */
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

/**
 * A PNG of black pixels with the given alpha (8-bit grey with alpha, no filter).
 * @param {number} side @param {Uint8Array} alpha
 */
function png(side, alpha) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 4, 0, 0, 0], 8);
  const rows = Buffer.alloc(side * (1 + 2 * side));
  for (let y = 0; y < side; y++) for (let x = 0; x < side; x++) rows[y * (1 + 2 * side) + 1 + 2 * x + 1] = alpha[y * side + x];
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const { side, alpha } = shadowSlices();
const file = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'lib', 'look', 'panel-shadow.png');
writeFileSync(file, png(side, alpha));
console.log(`${file}: ${side} × ${side}`);
