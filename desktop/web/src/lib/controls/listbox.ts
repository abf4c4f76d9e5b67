// The keys of a listbox picker, as a plain state step so that the rules are tested apart from
// the markup.

export interface Choice {
  value: string;
  label: string;
  glyph?: number;
}

export function shownIndex(choices: Choice[], value: string): number {
  const i = choices.findIndex((c) => c.value === value);
  return i >= 0 ? i : 0;
}

export interface PickerState {
  open: boolean;
  active: number;
}

export interface KeyStep {
  state: PickerState;
  choose: number | null; // the option chosen by the key
  prevent: boolean; // the key's default action is prevented
}

export function pickerKey(state: PickerState, key: string, count: number, shown: number): KeyStep {
  if (!state.open) {
    if (key === 'ArrowDown' || key === 'ArrowUp')
      return { state: { open: true, active: shown }, choose: null, prevent: true };
    return { state, choose: null, prevent: false };
  }
  switch (key) {
    case 'Escape':
      return { state: { ...state, open: false }, choose: null, prevent: true };
    case 'ArrowDown':
      return { state: { ...state, active: (state.active + 1) % count }, choose: null, prevent: true };
    case 'ArrowUp':
      return { state: { ...state, active: (state.active - 1 + count) % count }, choose: null, prevent: true };
    case 'Enter':
      return { state: { ...state, open: false }, choose: state.active, prevent: true };
    default:
      return { state, choose: null, prevent: false };
  }
}
