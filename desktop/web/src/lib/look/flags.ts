// The flag-emoji face: registered only where the system draws colour emoji but no flags (or when
// the page's address asks for it with ?flags=twemoji).

const family = 'Twemoji Country Flags';
const url = '/fonts/TwemojiCountryFlags.woff2';
const regionalLetters = 'U+1F1E6-1F1FF';
const allFlagRanges =
  'U+1F1E6-1F1FF, U+1F3F4, U+E0062-E0063, U+E0065, U+E0067, U+E006C, U+E006E, U+E0073-E0074, U+E0077, U+E007F';
const emojiStack =
  '"Twemoji Mozilla", "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji", "EmojiOne Color", "Android Emoji", sans-serif';

/** The font-face rule that registers the face for the given ranges. */
export function flagFaceRule(ranges: string): string {
  return `@font-face { font-family: "${family}"; src: url('${url}') format('woff2'); unicode-range: ${ranges}; font-display: swap; }`;
}

/** Whether the character draws in colour: the same pixel drawn in white and in black reads alike. */
function drawsInColour(character: string): boolean {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return false;
  context.textBaseline = 'top';
  context.font = `100px ${emojiStack}`;
  context.scale(0.01, 0.01);
  const reading = (colour: string) => {
    context.clearRect(0, 0, 100, 100);
    context.fillStyle = colour;
    context.fillText(character, 0, 0);
    return Array.from(context.getImageData(0, 0, 1, 1).data).join(',');
  };
  const white = reading('#fff');
  return white === reading('#000') && !white.startsWith('0,0,0,');
}

/** The ranges to register the face for, or nothing when the system draws flags itself. */
export function flagFaceRanges(query: string, colour: (c: string) => boolean = drawsInColour): string | null {
  if (new URLSearchParams(query).get('flags') === 'twemoji') return regionalLetters;
  return colour('\u{1F60A}') && !colour('\u{1F1E8}\u{1F1ED}') ? allFlagRanges : null;
}

export function registerFlagFace(): void {
  const ranges = flagFaceRanges(location.search);
  if (!ranges) return;
  const style = document.createElement('style');
  style.textContent = flagFaceRule(ranges);
  document.head.append(style);
}
