// Where the plan sheet grows from: the screen rectangle of the control that asked for it.
import type { Params } from '../bridge';
import { send } from '../server';

export const planOrigin = $state({ rect: null as DOMRect | null });

export function rememberPlanOrigin(element: Element | null | undefined) {
  planOrigin.rect = element ? element.getBoundingClientRect() : null;
}

/**
 * What every control that asks for a plan sheet does: it notes the control's rectangle (none
 * without a control) for the sheet to zoom out of, then asks for the sheet with the prefill.
 */
export function askForPlan(control: Element | null | undefined, prefill?: Params) {
  rememberPlanOrigin(control);
  send('planApp', prefill);
}
