import { describe, expect, it } from 'vitest';
import { refusals } from '../../../scripts/type-scale-rules.mjs';
import { typePx, typeSize, typeSteps } from './typeScale';

const tokens = `:root { --type-10-5: 10.5px; --type-12: 12px; --type-13: 13px; --ordinal: 0.62; }`;
const scale = `export const typeSteps = [10.5, 12, 13] as const;`;
// Every step drawn once, so that a plant's refusal is the only one.
const drawn = { path: 'drawn.css', text: '.a { font-size: var(--type-10-5); } .b { font-size: var(--type-12); } .c { font-size: var(--type-13); }' };
const refused = (text: string, path = 'Plant.svelte'): string[] => refusals([drawn, { path, text }], tokens, scale);

describe('the type-scale check', () => {
  it.each([
    ['a raw size', '<style>.a { font-size: 12.5px; }</style>'],
    ['a size token tokens.css lacks', '<style>.a { font-size: var(--type-13-7); }</style>'],
    ['the shorthand with a raw size', '<style>.a { font: 600 13px/1.2 var(--text); }</style>'],
    ['a size through a custom property of no step', '<style>.a { --s: 13px; font-size: var(--s); }</style>'],
    ['a number in the directive', '<span style:font-size="{13}px">x</span>'],
    ['a script constant in the directive', '<script>const big = 13;</script><span style:font-size="{big}px">x</span>'],
    ['a prop in the directive', '<script>let { size } = $props();</script><span style:font-size="{size}px">x</span>'],
    ['a number in a style attribute', '<span style="font-size: {13}px">x</span>'],
    ['a constant in a style attribute', '<span style="color: red; font-size: {big}px">x</span>'],
    ['a calc factor', '<style>.a { font-size: calc(var(--type-12) * 1.37); }</style>'],
    ['a factor of tokens.css over a step', '<style>.a { font-size: calc(var(--type-12) * var(--ordinal)); }</style>'],
    ['a box\'s share by a number', '<span style:--size="{size}px"><b>x</b></span><style>b { font-size: calc(var(--size) * 0.42); }</style>'],
    ['an em size', '<style>.ph { font-size: 1.15em; }</style>'],
    ['a percentage', '<style>.a { font-size: 137%; }</style>'],
    ['a keyword', '<style>.a { font-size: larger; }</style>'],
    ['setProperty', "<script>node.style.setProperty('font-size', '13px');</script>"],
    ['setProperty from code', "<script>node.style.setProperty('font-size', `${big}px`);</script>"],
    ['a step set from script', "<script>node.style.setProperty('--type-12', '13px');</script>"],
    ['an SVG attribute', '<svg><text font-size="13">x</text></svg>'],
    ['an SVG attribute from code', '<svg><text font-size={big}>x</text></svg>'],
    ['a size set from script', "<script>document.body.style.cssText = 'font-size: 13px';</script>"],
    ['the fontSize property', '<script>node.style.fontSize = big + "px";</script>'],
    ['a style object', '<script>Object.assign(node.style, { fontSize: "13px" });</script>'],
    ['a canvas measure at a raw size', "<script>context.font = '600 10.5px Inter';</script>"],
    ['a canvas measure at a size from code', '<script>context.font = `${size}px ${face}`;</script>'],
    ['viewSize of a number', '<span style:font-size={viewSize(13.7)}>x</span>'],
    ['a size with a fallback', '<style>.a { font-size: var(--type-12, 13px); }</style>'],
    ['a step made over in a component', '<style>.a { --type-12: 13px; }</style><p class="a">x</p>'],
    ['a step made over in markup', '<p style:--type-12="13px">x</p>'],
    ['a size set from code through a custom property', '<p style:--size="{size}px"><b>x</b></p><style>b { font-size: var(--size); }</style>'],
    ['a font key of a script object', "<script>const look = { font: '600 13px Inter' };</script>"],
    ['a size in upper case', '<style>.a { FONT-SIZE: 13PX; }</style>'],
    ['the shorthand in mixed case', '<style>.a { Font: 600 13px/1.2 var(--text); }</style>'],
    ['a size through a CSS escape', '<style>.a { font-s\\69ze: 13px; }</style>'],
    ['a property through a CSS escape of a letter', '<style>.a { f\\ont-size: 13px; }</style>'],
    ['text zoomed', '<style>.a { zoom: 1.2; }</style>'],
    ['text zoomed from markup', '<p style:zoom="1.2">x</p>'],
    ['text zoomed from script', '<script>node.style.zoom = "120%";</script>'],
    ['text scaled up', '<style>.a { transform: scale(1.2); }</style>'],
    ['text scaled up along one axis', '<style>.a { transform: translateY(2px) scaleX(1.3); }</style>'],
    ['the scale property', '<style>.a { scale: 1.25; }</style>'],
    ['a scale worked out in code', '<p style="transform: scale({big})">x</p>'],
  ])('refuses %s', (_, text) => {
    expect(refused(text)).toHaveLength(1);
  });

  it('refuses sizes in a script file and in a static file', () => {
    expect(refused("export const style = 'font-size: 13px';", 'src/lib/size.ts')).toHaveLength(1);
    expect(refused("el.style.fontSize = '13px';", 'static/extra.js')).toHaveLength(1);
    expect(refused('<svg><text font-size="13">1</text></svg>', 'static/mark.svg')).toHaveLength(1);
  });

  it.each([
    ['a step', '<style>.a { font-size: var(--type-12); }</style>'],
    ['a box\'s share, through a factor of tokens.css', '<span style:--size="{size}px"><b>x</b></span><style>b { font-size: calc(var(--size) * var(--ordinal)); }</style>'],
    ['a step through typeSize', '<span style:font-size={typeSize(size)}>x</span>'],
    ['a step through typeSize in a style attribute', '<span style="font-size: {typeSize(size)}">x</span>'],
    ['a view\'s size', '<span style:font-size={viewSize(part.size)}>x</span>'],
    ['a canvas measure through typePx', '<script>context.font = `${weight} ${typePx(size)} ${face}`;</script>'],
    ['a canvas measure at a drawn element\'s font', '<script>context.font = style.font;</script>'],
    ['inherit', '<style>button { font: inherit; }</style>'],
    ['a press that shrinks a row', '<style>.row:active { transform: scale(0.985); }</style>'],
    ['a transition\'s frame that grows to full size', "<script>const t = { css: (t: number) => `transform: scale(${0.94 + 0.06 * t})` };</script>"],
    ['the scale transition', "<script>const grow = (node: Element) => scale(node, { start: 0.97, duration: 140 });</script>"],
  ])('lets %s through', (_, text) => {
    expect(refused(text)).toEqual([]);
  });

  it('lets a listed scale that fits a drawing to its box through, and refuses a listed one that is gone', () => {
    const fitted = [{ path: 'Plot.svelte', scale: 'scale({scale})', why: 'fitted to its box' }];
    const plot = { path: 'Plot.svelte', text: '<div style:transform="scale({scale})">x</div>' };
    expect(refusals([drawn, plot], tokens, scale, fitted)).toEqual([]);
    expect(refusals([drawn, { ...plot, path: 'Other.svelte' }], tokens, scale, fitted)).toHaveLength(2);
    expect(refusals([drawn], tokens, scale, fitted).join('\n')).toContain('no longer there');
  });

  it('refuses a step no text is drawn at, a step not named by its size, and a list apart from tokens.css', () => {
    expect(refusals([], tokens, scale)).toHaveLength(3);
    expect(refusals([drawn], tokens.replace('--type-12:', '--type-base:'), scale).join('\n')).toContain('named by its size');
    expect(refusals([drawn], tokens, 'export const typeSteps = [10.5, 12] as const;').join('\n')).toContain('are not the steps of tokens.css');
  });
});

describe('the scale in code', () => {
  it('draws a step through its token and measures at it in pixels', () => {
    expect(typeSteps).toContain(12.5);
    expect(typeSize(12.5)).toBe('var(--type-12-5)');
    expect(typeSize(9)).toBe('var(--type-9)');
    expect(typePx(10.5)).toBe('10.5px');
  });
});
