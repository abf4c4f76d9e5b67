// The one bridge of the page, made when first asked for (the page script runs only in the view).
import { Bridge } from './bridge';
import type { AnswerOf, Method, ParamsArg } from './requests';

let shared: Bridge | null = null;

export function bridge(): Bridge {
  shared ??= new Bridge();
  return shared;
}

/** A request of any component of the page, typed by the request map (requests.ts). */
export function call<M extends Method>(method: M, ...params: ParamsArg<M>): Promise<AnswerOf<M>> {
  return bridge().call(method, params[0]);
}

/**
 * A request whose answer no one reads: the page draws what follows from the next view. A failed
 * call is a fault of the page or of the bridge, so it is written to the console rather than lost.
 */
export function send<M extends Method>(method: M, ...params: ParamsArg<M>): void {
  call(method, ...params).catch((error: unknown) => {
    console.error(`${method} failed: ${error instanceof Error ? error.message : String(error)}`);
  });
}
