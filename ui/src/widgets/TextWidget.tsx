import { useTypedField } from '../hooks/useTypedField';
import type { TextNode } from '../protocol';

export function TextWidget({ node }: { node: TextNode }) {
  const field = useTypedField<HTMLInputElement & HTMLTextAreaElement>(node.id, node.value);
  const common = {
    ref: field.ref,
    'data-id': node.id,
    defaultValue: node.value,
    placeholder: node.placeholder ?? '',
    disabled: node.enabled === false,
    maxLength: node.maxlength,
    inputMode: node.inputmode,
    onInput: field.onInput,
    onBlur: field.onBlur,
  };
  return node.multiline ? (
    <textarea class="field text multiline" rows={4} {...common} />
  ) : (
    <input class="field text" type={node.password ? 'password' : 'text'} autoComplete="off" {...common} />
  );
}
