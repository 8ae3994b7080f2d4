import type { NoteNode } from '../protocol';

export function NoteWidget({ node }: { node: NoteNode }) {
  return <p class={`note ${node.style ?? 'plain'}`}>{node.text}</p>;
}
