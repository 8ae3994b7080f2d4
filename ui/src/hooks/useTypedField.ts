import { useLayoutEffect, useRef } from 'preact/hooks';
import { useOutbox } from '../context';

type Field = HTMLInputElement | HTMLTextAreaElement;

// Binds a text field to the model without ever fighting the user. The field
// is left uncontrolled: the model's value is written into it only when it
// differs, so re-renders keep the caret where it is. While the field has the
// focus and the model has not yet echoed what was typed, the views still in
// flight carry older text; they must not overwrite the keystrokes after it.
export function useTypedField<T extends Field>(id: string, modelValue: string) {
  const { send, rev } = useOutbox();
  const ref = useRef<T>(null);
  const typed = useRef<string | null>(null);
  const edited = useRef(false);

  useLayoutEffect(() => {
    const field = ref.current;
    if (!field) return;
    if (typed.current !== null) {
      if (modelValue === typed.current) typed.current = null;
      else if (document.activeElement === field) return;
      else typed.current = null;
    }
    if (field.value !== modelValue) field.value = modelValue;
  });

  const onInput = (event: Event) => {
    const value = (event.currentTarget as Field).value;
    typed.current = value;
    edited.current = true;
    send({ type: 'input', id, value, rev });
  };

  // Leaving the field ends the typing: the model may now normalise the text
  // (clamp a number to its range, trim blanks), so its value shows again.
  const onBlur = (event: Event) => {
    const field = event.currentTarget as Field;
    if (edited.current) send({ type: 'blur', id, value: field.value });
    edited.current = false;
    typed.current = null;
    if (field.value !== modelValue) field.value = modelValue;
  };

  const clear = () => {
    const field = ref.current;
    if (!field) return;
    field.value = '';
    typed.current = '';
    send({ type: 'input', id, value: '', rev });
    field.focus();
  };

  return { ref, onInput, onBlur, clear };
}
