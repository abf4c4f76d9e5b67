// The plan sheet's zoom out of the control that asked for it, and back into it: the sheet's style at
// progress p (0 gone, 1 in place), from the origin rectangle and the sheet's own rectangle.
import { cubicIn, linear, reducedMotion, spring, type Transition } from '../../motion/motion';

export interface Box { left: number; top: number; width: number; height: number }

export interface Zoom { dx: number; dy: number; sx: number; sy: number }

/** The offset and scales that put the sheet over the origin; none without an origin or a width. */
export function zoomFrom(origin: Box | null, sheet: Box): Zoom | null {
  if (!origin || sheet.width <= 0 || sheet.height <= 0) return null;
  return {
    dx: origin.left + origin.width / 2 - (sheet.left + sheet.width / 2),
    dy: origin.top + origin.height / 2 - (sheet.top + sheet.height / 2),
    sx: Math.max(0.05, origin.width / sheet.width),
    sy: Math.max(0.05, origin.height / sheet.height),
  };
}

/** The style at progress p, opacity rising `fade` times as fast as p. */
export function zoomStyle(zoom: Zoom, p: number, fade: number): string {
  const q = 1 - p;
  return `opacity: ${Math.min(1, fade * p)}; transform: translate(${zoom.dx * q}px, ${zoom.dy * q}px) ` +
    `scale(${zoom.sx + (1 - zoom.sx) * p}, ${zoom.sy + (1 - zoom.sy) * p});`;
}

export function originZoomIn(zoom: Zoom | null): Transition {
  if (reducedMotion()) return { duration: 150, easing: linear, css: (p) => `opacity: ${p};` };
  const { duration, easing } = spring(0.38);
  if (!zoom) return { duration: duration * 1000, easing, css: (p) => `opacity: ${Math.min(1, 2 * p)}; transform: scale(${0.96 + 0.04 * p});` };
  return { duration: duration * 1000, easing, css: (p) => zoomStyle(zoom, p, 2.5) };
}

export function originZoomOut(zoom: Zoom | null): Transition {
  if (reducedMotion()) return { duration: 120, easing: linear, css: (p) => `opacity: ${p};` };
  if (!zoom) return { duration: 140, easing: linear, css: (p) => `opacity: ${p}; transform: scale(${0.97 + 0.03 * p});` };
  return { duration: 220, easing: cubicIn, css: (p) => zoomStyle(zoom, p, 1.6) };
}
