// Change events come in bursts (several per refresh of the server's data): those within one
// frame make one refresh, and those during a refresh make one more after it, never overlapping.

/** The frame within which events are taken together, in milliseconds. */
export const frame = 16;

/**
 * A function that asks for `run` within a frame, once for all asks of that frame. `run` reports
 * its own failures: a failed run does not stop later ones.
 */
export function coalesced(run: () => Promise<void>, wait = frame): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let running = false;
  let again = false;
  const start = () => {
    timer = null;
    if (running) {
      again = true;
      return;
    }
    running = true;
    const done = () => {
      running = false;
      if (again) {
        again = false;
        start();
      }
    };
    run().then(done, done);
  };
  return () => {
    timer ??= setTimeout(start, wait);
  };
}
