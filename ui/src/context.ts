import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { Command } from './protocol';

// What every widget needs from above: a way to send a command, and the
// revision of the view it was drawn from (input commands carry it).
export interface Outbox {
  send(command: Command): void;
  rev: number;
}

export const OutboxContext = createContext<Outbox>({ send: () => {}, rev: 0 });

export function useOutbox(): Outbox {
  return useContext(OutboxContext);
}
