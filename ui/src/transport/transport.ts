import type { Command, ModelMessage } from '../protocol';

// How messages travel between the renderer and the application model. The
// renderer does not care whether the model is in the desktop host or behind
// the browser-mode service.
export interface Transport {
  start(receive: (message: ModelMessage) => void): void;
  send(command: Command): void;
}
