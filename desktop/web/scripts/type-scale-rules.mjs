// The rules of the type-scale check (type-scale.mjs), apart from the files it reads, so that the page's
// unit tests can plant a size and see it refused.

/**
 * The value after `at` up to its end: a `;`, a quote, a line's end, or a `}` that closes no `{` of the value.
 * @param {string} text
 * @param {number} at
 */
function valueFrom(text, at) {
  let depth = 0;
  let end = at;
  for (; end < text.length; end++) {
    const c = text[end];
    if (c === '{') depth++;
    else if (c === '}') {
      if (depth === 0) break;
      depth--;
    } else if (depth === 0 && (c === ';' || c === '"' || c === "'" || c === '`' || c === '\n')) break;
  }
  return text.slice(at, end).trim();
}

/**
 * The text of the parentheses opening at `at`, with them.
 * @param {string} text
 * @param {number} at
 */
function balanced(text, at) {
  let depth = 0;
  for (let end = at; end < text.length; end++) {
    if (text[end] === '(') depth++;
    else if (text[end] === ')' && --depth === 0) return text.slice(at, end + 1);
  }
  return text.slice(at);
}

/**
 * A quoted value or one in braces starting at `at`, without its quotes.
 * @param {string} text
 * @param {number} at
 */
function quotedFrom(text, at) {
  const open = text[at];
  if (open === '"' || open === "'") {
    const end = text.indexOf(open, at + 1);
    return text.slice(at + 1, end < 0 ? text.length : end);
  }
  if (open === '{') {
    let depth = 0;
    for (let end = at; end < text.length; end++) {
      if (text[end] === '{') depth++;
      else if (text[end] === '}' && --depth === 0) return text.slice(at, end + 1);
    }
  }
  return valueFrom(text, at);
}

/**
 * The sizes a code part may give: a step through typeSize/typePx, a view's size through viewSize.
 * @param {string} code
 */
function codeRefusal(code) {
  const inner = code.trim();
  if (/^(typeSize|typePx)\([^()]*\)$/.test(inner)) return null;
  if (/^viewSize\(\s*[A-Za-z_$][\w$]*(\.[A-Za-z_$][\w$]*)+\s*\)$/.test(inner)) return null;
  if (/^viewSize\(/.test(inner)) return 'viewSize takes a size of the view (a field), not one worked out here';
  return 'a size in code: draw a TypeSize through typeSize() of look/typeScale.ts';
}

/**
 * Checks `files` ({ path, text }) against the scale of `tokens` (tokens.css's text) and `scale`
 * (typeScale.ts's text). Answers the refusals, each "path:line: what: why".
 * @param {{ path: string, text: string }[]} files
 * @param {string} tokens
 * @param {string} scale
 * @param {{ path: string, scale: string, why: string }[]} [fitted] the scales worked out in code that fit a
 *   drawing to its box, each the exact text of its scale, once: no other scale grows text
 * @returns {string[]}
 */
export function refusals(files, tokens, scale, fitted = []) {
  /** @type {string[]} */
  const refused = [];
  /** @type {Set<number>} */
  const fittedSeen = new Set();
  const steps = new Map([...tokens.matchAll(/(--type-([\w-]+))\s*:\s*([^;]+);/g)].map((m) => [m[1], m[3].trim()]));
  const factors = new Set([...tokens.matchAll(/(--[\w-]+)\s*:\s*-?\d*\.?\d+\s*;/g)].map((m) => m[1]));

  // The steps: each named by its size, and the same list as typeScale.ts's.
  for (const [name, value] of steps) {
    const px = value.match(/^(\d+(?:\.\d+)?)px$/);
    if (!px || name !== `--type-${px[1].replace('.', '-')}`) refused.push(`tokens.css: ${name}: ${value}: a step is named by its size in px`);
  }
  const listed = (scale.match(/typeSteps\s*=\s*\[([^\]]*)\]/)?.[1] ?? '').split(',').map((s) => s.trim()).filter(Boolean);
  const defined = [...steps.values()].map((v) => v.replace(/px$/, ''));
  if (JSON.stringify(listed) !== JSON.stringify(defined))
    refused.push(`typeScale.ts: typeSteps [${listed}] are not the steps of tokens.css [${defined}]`);

  /** @type {Set<string>} */
  const used = new Set();
  /** @type {(path: string, text: string, index: number, what: string, value: string, fromCode: Set<string>) => void} */
  const see = (path, text, index, what, value, fromCode) => {
    const why = refusal(value, fromCode);
    if (why) refused.push(`${path}:${text.slice(0, index).split('\n').length}: ${what} ${value}: ${why}`);
  };

  /**
   * What is wrong with a size value, or null.
   * @param {string} value
   * @param {Set<string>} fromCode
   */
  function refusal(value, fromCode) {
    if (/var\(\s*--[\w-]+\s*,/i.test(value)) return 'a fallback size: use a --type-… token of tokens.css alone';
    const names = [...value.matchAll(/var\(\s*(--[\w-]+)\s*\)/gi)].map((m) => m[1]);
    for (const name of names) {
      if (name.startsWith('--type-')) {
        if (!steps.has(name)) return `${name} is not a size of tokens.css`;
        used.add(name);
      } else if (!factors.has(name) && !fromCode.has(name)) {
        return `a size through ${name}: use a --type-… token of tokens.css`;
      }
    }
    // A box's size set from code draws text only as a share of it, by a factor of tokens.css.
    if (names.some((n) => fromCode.has(n)) && !(/\*/.test(value) && names.some((n) => factors.has(n))))
      return 'a size set from code through a custom property: draw a TypeSize through typeSize()';
    for (const [, code] of value.matchAll(/\$?\{([^{}]*(?:\{[^{}]*\}[^{}]*)*)\}/g)) {
      const why = codeRefusal(code);
      if (why) return why;
    }
    if (/\{|\}/.test(value.replace(/\$?\{([^{}]*(?:\{[^{}]*\}[^{}]*)*)\}/g, ''))) return 'a size in code: draw a TypeSize through typeSize() of look/typeScale.ts';
    const bare = value.replace(/\$?\{([^{}]*(?:\{[^{}]*\}[^{}]*)*)\}/g, '').replace(/var\([^)]*\)/gi, '')
      .replace(/\bcalc\b|[()*\s]/gi, '');
    if (/var\(\s*--type-/i.test(value) && /[*/]/.test(value)) return 'a factor of a step draws off the scale: add the size to tokens.css';
    if (bare === '' || /^(inherit|initial|unset|revert)$/i.test(bare)) return null;
    if (/\d/.test(bare)) return 'a raw size or factor: use a --type-… token of tokens.css (a factor is one of tokens.css)';
    return 'a size off the scale: use a --type-… token of tokens.css';
  }

  for (const file of files) {
    const path = file.path;
    // CSS reads a property's name in any case and through escapes, so the check reads it so too.
    const text = cssUnescaped(file.text);
    const fromCode = setFromCode(text);
    // Attribute values first, whole: a `}` in a style="…" closes code in braces, not the value.
    /** @type {[number, number, string][]} */
    const attributes = [];
    for (const m of text.matchAll(/(?<![\w:-])style\s*=\s*(?=["'{])/gi)) {
      const value = quotedFrom(text, m.index + m[0].length);
      attributes.push([m.index, m[0].length + value.length + (value.startsWith('{') ? 0 : 2), value]);
    }
    for (const [index, , value] of attributes) {
      const body = value.startsWith('{') ? value.slice(1, -1) : value;
      for (const d of body.matchAll(/(?<![\w-])font-size\s*:\s*/gi)) see(path, text, index, 'font-size', valueFrom(body, d.index + d[0].length), fromCode);
      for (const d of body.matchAll(/(?<![\w-])font\s*:\s*/gi)) shorthand(path, text, index, valueFrom(body, d.index + d[0].length), fromCode);
    }
    let rest = text;
    for (const [index, length] of attributes) rest = rest.slice(0, index) + ' '.repeat(Math.min(length, rest.length - index)) + rest.slice(index + length);

    // A step is what tokens.css makes it, everywhere.
    for (const m of rest.matchAll(/(?<![\w-])(style:)?(--type-[\w-]+)\s*[:=]/g))
      refused.push(`${path}:${text.slice(0, m.index).split('\n').length}: ${m[2]}: a step is set in tokens.css only`);
    // A declaration, in a style block or a string of script.
    for (const m of rest.matchAll(/(?<![\w-])font-size\s*:\s*/gi)) see(path, text, m.index, 'font-size', valueFrom(rest, m.index + m[0].length), fromCode);
    // The shorthand, when it gives a size.
    for (const m of rest.matchAll(/(?<![\w.$-])font\s*:\s*(?=[^\s{])/gi)) {
      const at = m.index + m[0].length;
      shorthand(path, text, m.index, /["'`]/.test(rest[at]) ? quotedFrom(rest.replace(/`/g, '"'), at) : valueFrom(rest, at), fromCode);
    }
    // Svelte's style directive, and an SVG presentation attribute.
    for (const m of rest.matchAll(/(?<![\w:-])(style:)?font-size\s*=\s*/gi))
      see(path, text, m.index, m[1] ? 'style:font-size' : 'the font-size attribute', quotedFrom(rest, m.index + m[0].length), fromCode);
    // A size set from script: a property, an object's key, setProperty.
    for (const m of rest.matchAll(/\.fontSize\s*=\s*|(?<![\w$.])fontSize\s*:\s*/g)) scripted(path, text, m.index, 'fontSize', rest, m.index + m[0].length, fromCode);
    for (const m of rest.matchAll(/\.setProperty\(\s*(['"`])(font-size|font|--type-[\w-]*)\1\s*,\s*/gi)) {
      if (m[2].startsWith('--type-')) refused.push(`${path}:${text.slice(0, m.index).split('\n').length}: setProperty ${m[2]}: a step is set in tokens.css only`);
      else scripted(path, text, m.index, `setProperty ${m[2]}`, rest, m.index + m[0].length, fromCode, m[2] === 'font');
    }
    // A zoom or a scale draws its text at another size: none zooms, and a scale only shrinks (a press),
    // or grows back to full size in a transition's frame.
    for (const m of text.matchAll(/(?<![\w.$-])zoom\s*:\s*(?=[\d.+"'`{$]|var\(|calc\()|(?<![\w-])style:zoom\s*=\s*|\.style\.zoom\s*=\s*|\.setProperty\(\s*(['"`])zoom\1\s*,\s*/gi)) {
      const value = quotedFrom(text.replace(/`/g, '"'), m.index + m[0].length).replace(/^\{|\}$/g, '');
      if (!/^(1|100%|normal|reset|inherit|initial|unset|revert)?$/i.test(value.trim()))
        refused.push(`${path}:${text.slice(0, m.index).split('\n').length}: zoom ${value}: a zoom draws text off the scale`);
    }
    for (const m of text.matchAll(/(?<![\w$.-])scale(?:3d|x|y|z)?\(|(?<![\w$.-])scale\s*:\s*(?=[^\s{])/gi)) {
      const call = m[0].endsWith('(');
      const factors = call ? balanced(text, m.index + m[0].length - 1).slice(1, -1) : valueFrom(text, m.index + m[0].length);
      if (/^\s*(?!\$\{)[A-Za-z_$]/.test(factors) || /\{\s*\w+\s*:/.test(factors)) continue; // a call of script (the scale transition)
      const written = call ? `${m[0]}${factors})` : `scale: ${factors}`;
      const lineText = text.slice(text.lastIndexOf('\n', m.index) + 1, text.indexOf('\n', m.index) >>> 0);
      const why = /[{}]/.test(factors) && !/\bcss\s*:\s*\(\s*\w+\b/.test(lineText) ? 'a scale worked out in code draws text off the scale'
        : [...factors.replace(/\$?\{[^{}]*\}/g, '').matchAll(/(-?\d*\.?\d+)(%?)/g)].some((f) => Number(f[1]) / (f[2] ? 100 : 1) > 1)
          ? 'a scale above 1 draws text off the scale' : null;
      if (!why) continue;
      const listed = fitted.findIndex((entry) => entry.path === path && entry.scale === written);
      if (listed >= 0) fittedSeen.add(listed);
      else refused.push(`${path}:${text.slice(0, m.index).split('\n').length}: ${written}: ${why}`);
    }
    // A canvas's font: the size it measures a text at is a step too.
    for (const m of rest.matchAll(/\.font\s*=\s*/g)) scripted(path, text, m.index, 'font', rest, m.index + m[0].length, fromCode, true);
  }

  /**
   * A script's value: a string or template is a size value; an expression is typeSize(…) or a computed style's.
   * @param {string} path @param {string} text @param {number} index @param {string} what
   * @param {string} rest @param {number} at @param {Set<string>} fromCode
   */
  function scripted(path, text, index, what, rest, at, fromCode, isFont = false) {
    const open = rest[at];
    if (open === '"' || open === "'" || open === '`') {
      const end = rest.indexOf(open, at + 1);
      const value = rest.slice(at + 1, end < 0 ? rest.length : end);
      if (isFont) shorthand(path, text, index, value, fromCode, what);
      else see(path, text, index, what, value, fromCode);
      return;
    }
    const expression = rest.slice(at).match(/^[^;,\n}]*(\([^)]*\))?/)?.[0].trim() ?? '';
    if (isFont ? /^[\w$.]+\.font$/.test(expression) : /^[\w$.]+\.fontSize$/.test(expression)) return; // read from a drawn element
    if (!isFont && codeRefusal(expression) === null) return;
    refused.push(`${path}:${text.slice(0, index).split('\n').length}: ${what} ${expression}: a size in code: draw a TypeSize through typeSize() of look/typeScale.ts`);
  }

  /**
   * The shorthand's size: the word before its family (and before a "/line-height").
   * @param {string} path @param {string} text @param {number} index @param {string} value
   * @param {Set<string>} fromCode
   */
  function shorthand(path, text, index, value, fromCode, what = 'font') {
    if (/^\s*(inherit|initial|unset|revert)\s*$/.test(value)) return;
    const words = value.match(/\$\{[^}]*\}|var\([^)]*\)|[^\s/]+|\/\s*\S+/g) ?? [];
    const size = words.find((w) => !/^(normal|italic|oblique|bold|bolder|lighter|small-caps|\d{3}|\$\{weight\}|\$\{[\w$.]*[wW]eight[\w$.]*\})$/.test(w));
    if (size === undefined) {
      refused.push(`${path}:${text.slice(0, index).split('\n').length}: ${what} ${value}: a font without a size`);
      return;
    }
    see(path, text, index, what, size, fromCode);
  }

  // A step code draws at: typeSize(13), typePx(13), a `: TypeSize = 13`.
  for (const { text } of files)
    for (const m of text.matchAll(/(?:typeSize|typePx)\(\s*(\d+(?:\.\d+)?)\s*\)|:\s*TypeSize\s*=\s*(\d+(?:\.\d+)?)/g))
      used.add(`--type-${(m[1] ?? m[2]).replace('.', '-')}`);
  for (const name of steps.keys()) if (!used.has(name)) refused.push(`tokens.css: ${name}: a step no text is drawn at`);
  fitted.forEach((entry, i) => {
    if (!fittedSeen.has(i)) refused.push(`${entry.path}: ${entry.scale}: no longer there: take it off the fitted scales`);
  });
  return refused;
}

/**
 * The text with CSS's escapes read (`\\69` is "i", `\\o` is "o"), so that a name is found however it is
 * written. No escape holds a line's end, so a line keeps its number.
 * @param {string} text
 */
function cssUnescaped(text) {
  return text.replace(/\\([0-9a-fA-F]{1,6})[ \t]?|\\([^\n\r0-9a-fA-F])/g, (
    /** @type {string} */ _, /** @type {string} */ hex, /** @type {string | undefined} */ char) => {
    if (char !== undefined) return char;
    const code = parseInt(hex, 16);
    return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '\ufffd';
  });
}

/**
 * The custom properties a file's markup sets from code only (style:--name="{expression}…" with no
 * number in the braces), and never in its styles: a size through one is worked out in code.
 * @param {string} text
 */
function setFromCode(text) {
  /** @param {string} value */
  const numberInBraces = (value) => [...value.matchAll(/\{([^}]*)\}/g)].some((m) => /(?<![\w$.])\.?\d/.test(m[1]));
  const markup = new Set([...text.matchAll(/style:(--[\w-]+)\s*=\s*("[^"]*"|'[^']*'|\{[^}]*\})/g)]
    .filter((m) => m[2].includes('{') && !numberInBraces(m[2])).map((m) => m[1]));
  for (const [, name] of text.matchAll(/(?<![\w-])(--[\w-]+)\s*:/g)) markup.delete(name);
  for (const [, name, value] of text.matchAll(/style:(--[\w-]+)\s*=\s*("[^"]*"|'[^']*'|\{[^}]*\})/g))
    if (!value.includes('{') || numberInBraces(value)) markup.delete(name);
  return markup;
}

