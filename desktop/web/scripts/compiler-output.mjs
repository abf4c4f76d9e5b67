// What the compiler wrote when a contract's run of it failed: its output when it ran and refused, else
// the failure itself (the compiler not found, not started).

/** @param {unknown} failure what execFileSync threw */
export function compilerOutput(failure) {
  if (failure instanceof Error && 'stdout' in failure && typeof failure.stdout === 'string' && failure.stdout) return failure.stdout;
  return String(failure);
}
