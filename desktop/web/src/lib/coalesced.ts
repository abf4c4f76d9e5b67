// Change events come in bursts (several per refresh of the server's data): the first starts a
// refresh at once, and those during a refresh make one more after it, never overlapping.

/**
 * A function that runs `run` at once when it is not running, and once more after it ends for
 * all asks made meanwhile. `run` reports its own failures: a failed run does not stop later ones.
 */
export function coalesced(run: () => Promise<void>): () => void {
  let running = false;
  let again = false;
  const start = () => {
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
  return start;
}
