// Closing a popover the way every one of the page closes: a mouse press outside its own element,
// and (when asked) the Escape key anywhere. Call it from onMount; it returns the clean-up.
export function dismissWhen(
  inside: () => Element | undefined | null, isOpen: () => boolean, close: () => void, { escape = true } = {},
): () => void {
  const press = (event: MouseEvent) => {
    const root = inside();
    const target = event.target;
    if (isOpen() && root && !(target instanceof Node && root.contains(target))) close();
  };
  const key = (event: KeyboardEvent) => {
    if (escape && event.key === 'Escape' && isOpen()) close();
  };
  window.addEventListener('mousedown', press);
  window.addEventListener('keydown', key);
  return () => {
    window.removeEventListener('mousedown', press);
    window.removeEventListener('keydown', key);
  };
}
