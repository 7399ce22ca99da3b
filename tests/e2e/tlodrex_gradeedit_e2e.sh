#!/usr/bin/env bash
# End to end: the main menu's commands that open the grade edit form. A opens it titled
# "Grade Add", Esc asks "Do you want to EXIT?" and Yes closes it; C, O and Enter pick the
# first grade from the grade pick list and open it titled "Grade Edit"; D opens the delete
# page and C, A with Proceed the change of all grades, each closed the same way. Nothing is
# saved: the grade files are byte for byte as before, and the licence-plate counter is one
# number on (the add drew a plate for its new grade).
# A refused edit: the aims of all grades (C, A, the second option, Charge ticked) open on the
# charge aims of the first grade, 1008; 0 typed over the first aim's maximum is refused with
# an error box (answered Ignore), Esc puts the old value back and the form closes with Yes
# after "Do you want to EXIT?" (nothing changed); no grade change log is written.
# Usage: tlodrex_gradeedit_e2e.sh TLODREX MAKE_SAMPLE_INSTALL DUMP_GRADES
set -euo pipefail
tlodrex=$1
make_sample=$2
dump=$3
. "$(dirname "$0")/lib.sh"

e2e_init "$make_sample"
data=$E2E_WORK/data
"$dump" "$data" >"$E2E_WORK/before.txt"
sum_before=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)
# The sample's change logs (yearly logs and history files), to see that nothing is added.
logs_sum() { (cd "$E2E_WORK" && find . -ipath '*adjg*' -o -ipath '*/GLOG/*' -type f | sort | xargs -r sha256sum); }
logs_before=$(logs_sum)

# Closes the grade edit form whose title matches $1 with Esc and Yes.
close_form() {
  local form=$1 what=$2 ask
  e2e_keys "$form" Escape
  ask=$(e2e_wait_title '^Grade Editor$' 20 || true)
  e2e_check "Esc on the $what form asks before closing" '[ -n "$ask" ]'
  [ -n "$ask" ] && e2e_keys "$ask" y
  e2e_check "Yes closes the $what form" "e2e_wait_gone '\\(Grade (Add|Edit)\\)' 10"
}

e2e_start_grade_editor "$tlodrex"
main=$E2E_MAIN
if [ -n "$main" ]; then
  # A: add
  e2e_keys "$main" a
  form=$(e2e_wait_title '\(Grade Add\)' 20 || true)
  e2e_check "A opens the form titled Grade Add" '[ -n "$form" ]'
  [ -n "$form" ] && close_form "$form" add

  # C, O: change one grade picked from the list
  e2e_keys "$main" c o
  list=$(e2e_wait_title '^Select a Valid' 20 || true)
  e2e_check "C, O opens the grade pick list" '[ -n "$list" ]'
  [ -n "$list" ] && e2e_keys "$list" Return
  form=$(e2e_wait_title '\(Grade Edit\)' 20 || true)
  e2e_check "Enter on the pick list opens the form titled Grade Edit" '[ -n "$form" ]'
  [ -n "$form" ] && close_form "$form" change

  # A on the change menu: change all grades, the first option
  e2e_keys "$main" a
  chg=$(e2e_wait_title '^Valid Change Options are:$' 20 || true)
  e2e_check "C, A opens the change-all options" '[ -n "$chg" ]'
  form=
  [ -n "$chg" ] && form=$(e2e_keys_until '\(Grade Edit\)' "$chg" 7 alt+p || true)
  e2e_check "Proceed opens the form for all grades" '[ -n "$form" ]'
  [ -n "$form" ] && close_form "$form" change-all

  # C, A, the aims option with Charge: 0 over the first aim's maximum of 1008
  e2e_keys "$main" a
  chg=$(e2e_wait_title '^Valid Change Options are:$' 20 || true)
  e2e_open_charge_aims "$chg"
  form=$E2E_FORM
  e2e_check "the aims option asks for the stages" '[ -n "$E2E_ASK" ]'
  e2e_check "the form opens on the charge aims" '[ -n "$form" ]'
  if [ -n "$form" ]; then
    sleep 1
    e2e_keys "$form" Right Right Right 0 Return
    err=$(e2e_wait_title '^Grade Editor$' 20 || true)
    e2e_check "0 over a maximum is refused with an error box" '[ -n "$err" ]'
    [ -n "$err" ] && e2e_keys "$err" Return # Ignore, the default button
    e2e_check "Ignore closes the error box" "e2e_wait_gone '^Grade Editor\$' 10"
    e2e_keys "$form" Escape
    sleep 0.5
    close_form "$form" aims
  fi

  # D: delete, from the main menu
  e2e_keys "$main" Escape d
  form=$(e2e_wait_title '\(Grade Edit\)' 20 || true)
  e2e_check "D opens the form for deleting" '[ -n "$form" ]'
  [ -n "$form" ] && close_form "$form" delete
  e2e_keys "$main" Escape
fi
e2e_wait_end 15
e2e_check "the program ends with code 0 (got $E2E_RC)" '[ "$E2E_RC" -eq 0 ]'

"$dump" "$data" >"$E2E_WORK/after.txt"
sum_after=$(cd "$data" && sha256sum grddat.tuq grdptr.tuq)
e2e_check "the grade files are byte for byte unchanged" '[ "$sum_before" = "$sum_after" ]'
e2e_check "no grade change log was written" '[ "$logs_before" = "$(logs_sum)" ]'
lic_before=$(grep '^license Zyn_No=' "$E2E_WORK/before.txt" | cut -d= -f2)
lic_after=$(grep '^license Zyn_No=' "$E2E_WORK/after.txt" | cut -d= -f2)
echo "licence plates: counter $lic_before -> $lic_after"
e2e_check "license.tuq is one number on" \
  '[ "$(e2e_lic_value "$lic_after")" -eq $(( $(e2e_lic_value "$lic_before") + 1 )) ]'
e2e_finish
