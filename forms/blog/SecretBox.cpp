/*
 * Builds a blog secret's caption and password-echo box as buddies, then sets the caption's words
 * from the blog kind, with Alt+W as its accelerator.
 */
#include "forms/blog/SecretBox.h"

#include "forms/blog/BlogMessages.h"

#include <QLabel>
#include <QLineEdit>

namespace harmona {

std::pair<QLabel*, QLineEdit*> makeSecretBox(QWidget* parent)
{
    auto* caption = new QLabel(parent);
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    caption->setBuddy(edit);
    return {caption, edit};
}

void nameSecretBox(QLabel* caption, BlogKind kind)
{
    caption->setText(accountWords(kind).secret + QStringLiteral("(&W)"));
}

}  // namespace harmona
