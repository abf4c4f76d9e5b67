// Colour roles of the views mapped to tokens; any other role sets no colour.
const tokens: Record<string, string> = {
  ink: 'var(--ink)', graphite: 'var(--graphite)', gain: 'var(--gain)', loss: 'var(--loss)',
  amber: 'var(--amber)', amberInk: 'var(--amber-ink)', signal: 'var(--signal)',
};

export function hue(role: string | null | undefined): string | undefined {
  return role ? tokens[role] : undefined;
}
