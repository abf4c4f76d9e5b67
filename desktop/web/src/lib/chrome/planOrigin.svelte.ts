// Where the plan sheet grows from: the screen rectangle of the control that asked for it.
export const planOrigin = $state({ rect: null as DOMRect | null });

export function rememberPlanOrigin(element: Element | null | undefined) {
  planOrigin.rect = element ? element.getBoundingClientRect() : null;
}
