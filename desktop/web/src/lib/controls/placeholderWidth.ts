// A text field at least as wide as its placeholder: measured at once, again when the page's fonts
// have loaded, and whenever the screen asks (the action's update).
import { onFontsLoaded } from '../look/fontsLoaded';

export function placeholderMinWidth(textWidth: number, paddingLeft: number, paddingRight: number): number {
  return Math.ceil(textWidth + paddingLeft + paddingRight + 4);
}

function fit(field: HTMLInputElement | HTMLTextAreaElement) {
  if (!field.placeholder) return;
  const style = getComputedStyle(field);
  const context = document.createElement('canvas').getContext('2d');
  if (!context) return;
  context.font = style.font;
  const width = placeholderMinWidth(
    context.measureText(field.placeholder).width, parseFloat(style.paddingLeft) || 0, parseFloat(style.paddingRight) || 0);
  field.style.minWidth = `${width}px`;
}

export function placeholderWidth(field: HTMLInputElement | HTMLTextAreaElement) {
  fit(field);
  const stop = onFontsLoaded(() => fit(field));
  return {
    update: () => fit(field),
    destroy: stop,
  };
}
