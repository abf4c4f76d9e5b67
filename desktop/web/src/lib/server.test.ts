import { afterEach, describe, expect, it, vi } from 'vitest';

import { Bridge } from './bridge';
import { send } from './server';

describe('send', () => {
  afterEach(() => vi.restoreAllMocks());

  it('writes a failed call to the console and an answered one nowhere', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const asked = vi.spyOn(Bridge.prototype, 'call')
      .mockRejectedValueOnce(new Error('openKeyword: which?'))
      .mockResolvedValueOnce({ done: true });
    send('openKeyword', { id: 999 });
    send('back');
    await vi.waitFor(() => expect(logged).toHaveBeenCalled());
    expect(asked.mock.calls).toEqual([['openKeyword', { id: 999 }], ['back', undefined]]);
    expect(logged.mock.calls).toEqual([['openKeyword failed: openKeyword: which?']]);
  });
});
