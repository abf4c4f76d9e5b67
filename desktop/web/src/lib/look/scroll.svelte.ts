// The one page-wide scroll flag: whether the shown page is scrolled away from its top. Every
// page's scroll container sets it; the toolbar reads it.
export const scroll = $state({ scrolled: false });

export function trackScroll(node: HTMLElement) {
  const onScroll = () => { scroll.scrolled = node.scrollTop > 0; };
  node.addEventListener('scroll', onScroll, { passive: true });
  return { destroy: () => node.removeEventListener('scroll', onScroll) };
}
