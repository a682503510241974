#pragma once
// The box a blog's secret is typed into, with its caption: the same in the accounts window and in the
// posting form. What is typed is never shown.
#include "net/BlogAccount.h"

#include <utility>

class QLabel;
class QLineEdit;
class QWidget;

namespace harmona {

// The caption and the box, the caption the box's buddy.
std::pair<QLabel*, QLineEdit*> makeSecretBox(QWidget* parent);
// The caption names the platform's secret (アプリケーションパスワード, API キー, パスワード), Alt+W its key.
void nameSecretBox(QLabel* caption, BlogKind kind);

}  // namespace harmona
