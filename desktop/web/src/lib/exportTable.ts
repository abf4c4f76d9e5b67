// Saving the shown page's table as CSV: the server names the file, the shell's dialog picks where,
// and the server writes it there. Outside the desktop shell there is no dialog, so nothing is saved.
import { Bridge } from './bridge';
import { call, send } from './server';

export async function saveTableAs(): Promise<void> {
  let name: string | null;
  try {
    name = await call('exportName');
  } catch {
    return;
  }
  const host = Bridge.host();
  if (!host?.save) return;
  const path = await host.save({ defaultPath: name ?? 'Keldra.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] }).catch(() => null);
  if (path) send('exportTable', { path });
}
