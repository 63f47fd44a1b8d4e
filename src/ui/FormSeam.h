#pragma once
// How a form is run so that tests can answer it: modally, or, when a test has set the form's
// answer hook, shown and handed to the hook, which acts on it as a user would (keys, clicks).
// A form the hook leaves open counts as cancelled.
#include <QDialog>
#include <functional>

template <class Form> int RunForm(Form &form, const std::function<void(Form &)> &answer)
{
    if (!answer)
        return form.exec();
    form.show();
    answer(form);
    if (form.isVisible())
        form.reject();
    return form.result();
}
