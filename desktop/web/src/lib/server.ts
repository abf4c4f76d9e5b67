// The one bridge of the page, made when first asked for (the page script runs only in the view).
import { Bridge, type Params } from './bridge';

let shared: Bridge | null = null;

export function bridge(): Bridge {
  shared ??= new Bridge();
  return shared;
}

/** A request of any component of the page. */
export function call<T = unknown>(method: string, params?: Params): Promise<T> {
  return bridge().call<T>(method, params);
}
