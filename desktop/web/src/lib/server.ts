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

/**
 * A request whose answer no one reads: the page draws what follows from the next view. A failed
 * call is a fault of the page or of the bridge, so it is written to the console rather than lost.
 */
export function send(method: string, params?: Params): void {
  call(method, params).catch((error: unknown) => {
    console.error(`${method} failed: ${error instanceof Error ? error.message : String(error)}`);
  });
}
