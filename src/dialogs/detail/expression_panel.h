// The expression panel ("Ausdrücke") on the right of the rules dialog, where a rule's condition
// is written in three steps: its quantity, its operator, its operands on a number pad. Each step
// confines the pointer to its own area until its choice is made, so a step ends only by a choice,
// and writes its field of the rule at once.
#pragma once

namespace dialogs {

// The panel at rest: every button raised, both value places empty.
void DrawExpressionPanel();

// group 1..5, rule 1..4. Called with the pointer shown; each returns with it shown and free to
// move over the whole screen.
void ChooseQuantity(int group, int rule);
// Writes the operator only: the condition button keeps its old text until the operands follow.
void ChooseOperator(int group, int rule);
// Both operands start at 00: what the rule held before is gone once the step begins.
void EnterOperands(int group, int rule);
// The three steps in this order, as a rule that was just switched on needs them.
void EditRuleCondition(int group, int rule);

}  // namespace dialogs
