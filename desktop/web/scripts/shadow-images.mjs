// Draws the drop shadows the window would otherwise blur at every repaint into nine-slice images, which
// the page lays around their boxes as border images. The window paints on the processor when it has no
// graphics device, and there a blurred box-shadow is blurred again at every repaint of its box (about
// half a millisecond each for the small ones of the sidebar and the toolbar, when a page change
// repaints the whole window); a border image of the same shadow is copied.
//
// Each shadow is worked out the way a box-shadow is: the rounded box moved down, blurred with a
// Gaussian whose standard deviation is half the blur, and cut away under the box itself. Run it again
// (node scripts/shadow-images.mjs) after changing a shadow; the rule's slice, width and outset are
// `outside + inside`, `outside + inside` and `outside` below.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

/**
 * `outside`: how far past the box the image reaches, where the shadow is below half a level of 255.
 * `inside`: how far into the box along each edge a corner's slice reaches: past the corner's curve by
 * more than 1.6 deviations, where the corner no longer changes the edge's shadow by a level; for a
 * pill, half its height, its ends' curves meeting in the middle.
 */
const shadows = [
  // Every panel (base.css): 0 3px 24px, black at 4.3%, around a 14 px corner.
  { file: 'panel-shadow.png', offsetY: 3, blur: 24, alpha: 0.043, radius: 14, outside: 40, inside: 34 },
  // The sidebar's highlight tab (Sidebar.svelte): 0 1px 1.5px, black at 6%, around an 8 px corner.
  { file: 'tab-shadow.png', offsetY: 1, blur: 1.5, alpha: 0.06, radius: 8, outside: 4, inside: 10 },
  // The store switch's pill (StoreSwitch.svelte), 26 px high: 0 1px 3px, black at 10%.
  { file: 'store-pill-shadow.png', offsetY: 1, blur: 3, alpha: 0.1, radius: 13, outside: 6, inside: 13 },
  // The appearance switch's pill (AppearanceSwitch.svelte), 22 px high: 0 1px 3px, black at 12%.
  { file: 'appearance-pill-shadow.png', offsetY: 1, blur: 3, alpha: 0.12, radius: 11, outside: 6, inside: 11 },
];

const box = 240; // the box worked out, big enough that its edges' middles see no corner

/**
 * The share of pixel (x, y) inside the rounded box at (left, top), from 8 × 8 samples.
 * @param {number} x @param {number} y @param {number} left @param {number} top @param {number} radius
 */
function coverage(x, y, left, top, radius) {
  const samples = 8;
  let inBox = 0;
  for (let i = 0; i < samples; i++) for (let j = 0; j < samples; j++) {
    const px = x + (i + 0.5) / samples - left, py = y + (j + 0.5) / samples - top;
    if (px < 0 || py < 0 || px > box || py > box) continue;
    const cx = Math.min(Math.max(px, radius), box - radius);
    const cy = Math.min(Math.max(py, radius), box - radius);
    if ((px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2) inBox++;
  }
  return inBox / samples ** 2;
}

/** @param {Float64Array} plane @param {number} size @param {number} sigma */
function blurred(plane, size, sigma) {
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

/**
 * The nine-slice's alpha, a row at a time: the corners as worked out, one row and column of the
 * edges' middles between them, and a clear middle.
 * @param {typeof shadows[number]} shadow
 */
function shadowSlices({ offsetY, blur, alpha: opacity, radius, outside, inside }) {
  const sigma = blur / 2;
  const margin = outside + Math.ceil(4 * sigma);
  const size = box + 2 * margin;
  const moved = new Float64Array(size * size);
  for (let y = 0; y < size; y++) for (let x = 0; x < size; x++) moved[y * size + x] = coverage(x, y, margin, margin + offsetY, radius);
  const spread = blurred(moved, size, sigma);
  const corner = outside + inside;
  const side = 2 * corner + 1;
  // An image pixel's pixel in the worked-out plane.
  /** @param {number} i */
  const from = (i) => (i < corner ? margin - outside + i : i === corner ? margin + box / 2 : margin + box + outside - side + i);
  const alpha = new Uint8Array(side * side);
  for (let y = 0; y < side; y++) for (let x = 0; x < side; x++) {
    const sx = from(x), sy = from(y);
    const cut = 1 - coverage(sx, sy, margin, margin, radius);
    alpha[y * side + x] = Math.round(255 * opacity * spread[sy * size + sx] * cut);
  }
  // The image's outermost pixels are clear, or `outside` would cut the shadow off.
  for (let i = 0; i < side; i++)
    if (alpha[i] || alpha[(side - 1) * side + i] || alpha[i * side] || alpha[i * side + side - 1])
      throw new Error(`the shadow reaches past ${outside} px outside its box`);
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

for (const shadow of shadows) {
  const { side, alpha } = shadowSlices(shadow);
  const file = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'lib', 'look', shadow.file);
  writeFileSync(file, png(side, alpha));
  console.log(`${file}: ${side} × ${side}`);
}
