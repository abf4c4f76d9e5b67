// The placeholder rows a step shows before its answers come: three rows whose two bars have fixed
// widths per step, so that the ghosts look like rows of that step rather than like a generic list.

export type GhostStep = 'app' | 'countries' | 'competitors';

export interface GhostRow {
  /** Widths in pixels of the upper (8px) and the lower (7px) bar. */
  bars: [number, number];
  /** A 22px dot (countries: a flag's place) instead of a 38px icon block. */
  dot: boolean;
}

const widths: Record<GhostStep, [number, number][]> = {
  app: [[132, 176], [104, 150], [118, 92]],
  countries: [[96, 220], [120, 170], [84, 196]],
  competitors: [[124, 210], [98, 180], [112, 150]],
};

export function ghostRows(step: GhostStep): GhostRow[] {
  return widths[step].map((bars) => ({ bars, dot: step === 'countries' }));
}
