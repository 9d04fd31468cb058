/*
 * Builds the three fixed HTML pages of the server's small website as strings. Each public function
 * passes its own title and body to page, which wraps them in one shared document shell: the same
 * inline style sheet and a navigation bar linking to /, /privacy and /bot. No state is kept and
 * the pages take no input, so every call returns the same text.
 */
#include "site/pages.h"

namespace {

// Joins the shell around title and body by plain string concatenation. Both go in verbatim and
// unescaped, so they must already be valid HTML. The raw string literals let the markup keep its
// quotes without escaping. The nav bar is identical on every page, so a new page is reachable from
// the others only once a link to it is added here.
std::string page(const std::string& title, const std::string& body) {
    return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" + title +
           R"(</title>
<style>
body { font-family: "Noto Sans", sans-serif; max-width: 40rem; margin: 2rem auto; padding: 0 1rem;
       line-height: 1.5; color: #1d2330; background: #f7f5f0; }
h1 { color: #0f6b5c; } code, pre { background: #ebe7de; padding: 0.1rem 0.3rem; border-radius: 4px; }
pre { padding: 0.6rem; overflow-x: auto; } nav a { margin-right: 1rem; }
</style>
</head>
<body>
<nav><a href="/">Tovira</a><a href="/privacy">Privacy</a><a href="/bot">Pairing code</a></nav>
)" + body + "\n</body>\n</html>\n";
}

} // namespace

// The landing page behind the nav bar's first link; it sends readers with an existing account on
// to the pairing-code page.
std::string homePage() {
    return page("Tovira", R"(<h1>Tovira</h1>
<p>Tovira is a desktop study companion for European Portuguese, with English as a second course.
It reviews flashcards on a schedule that adapts to your answers, and keeps a dictionary of your deck,
a verb browser and your progress in one window.</p>
<p>This is the Tovira reference server running on your own machine. It holds your account, your
deck and your review schedule, reads the cards aloud, and answers the app on
<code>127.0.0.1</code>. Nothing it keeps leaves this computer.</p>
<p>New here? Open the app and press <em>Start here</em>, or <a href="/bot">get a pairing code</a>
for an account you already have.</p>)");
}

// The claims on this page are plain text that nothing checks against the storage code, so they
// must be kept in step with what is actually stored by hand.
std::string privacyPage() {
    return page("Tovira — privacy", R"(<h1>What is stored, and where</h1>
<p>Everything this server keeps is in one SQLite file, <code>tovira.db</code>, in its data folder
(the folder given with <code>--data</code>), next to an <code>audio</code> folder of spoken card
words. Nothing is sent to anyone else.</p>
<ul>
<li><strong>Your account</strong>: a number, when it was made, and the courses you study.</li>
<li><strong>Device tokens</strong>: only a SHA-256 hash of each token, so the file alone does not
let anyone into your account.</li>
<li><strong>Your answers</strong>: for each card you answer, the grade, the kind of exercise, the
time, and the schedule worked out from it.</li>
<li><strong>Your own cards</strong>: the words and translations you add.</li>
</ul>
<p>No name, no e-mail address, no password. Text you send to be spoken is turned into sound and
forgotten. Delete the data folder and every trace is gone.</p>
<p>The app keeps its own copy of your deck, due times and unsent answers on your computer, and
your device token in the system keyring.</p>)");
}

// Shows the `link` command and its `--data` and `--account` flags; this text must match what the
// server's command line really accepts.
std::string botPage() {
    return page("Tovira — pairing code", R"(<h1>Get a pairing code</h1>
<p>A pairing code connects the app to an account that already exists. On the maker's service a
chat bot answers <code>/link</code> with one; on this server the command below plays the bot's
part.</p>
<pre>tovira-server link --data DIR</pre>
<p>It prints a new code for the account in that data folder (or makes an account when there is
none). With several accounts, name one:</p>
<pre>tovira-server link --data DIR --account 2</pre>
<p>In the app, choose <em>I have a code from the bot</em> and paste the code. Each code is a
device token: keep it to yourself.</p>
<p>No account yet? Press <em>Start here</em> in the app instead: it makes one for you.</p>)");
}
