#!/usr/bin/env bash
# Rebuilds sample-dictionary.txt: a hand-written part that shows every marker and its corner
# cases, followed by 300 generated lines. Both are made up for this project; the hand-written
# lines are kept here in UTF-8 and encoded to code page 932 with iconv, every line ended by CR LF.
#   examples/make-sample.sh [path/to/generate-dictionary]     (default: build/bench/generate-dictionary)
set -euo pipefail
cd "$(dirname "$0")/.."
generator=${1:-build/bench/generate-dictionary}
[[ -x "$generator" ]] || { echo "make-sample: no generator at $generator (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Eight lines here are rejected by the entry check; the rest are entries. Only four lines hold
# " / ", so "■・" is the example separator that a run detects.
cat > "$work/hand.txt" <<'UTF8'
■A : 【レベル】1、【発音】e´i、【＠】エイ、【変化】《複》A's | As
■a : 【冠】ひとつの、ある◆数えられる名詞の前に置く。■・a book : 一冊の本
■Apple : 【名】アップル社◆米国の企業。
■apple : 【レベル】1、【大学入試】、【発音】a´pl、【＠】アップル、【変化】《複》apples、【分節】ap・ple
■apple : 【名】リンゴ｛りんご｝、林檎｛りんご｝◆バラ科の果樹。■・An apple a day keeps the doctor away. : 一日一個のリンゴで医者いらず。
■APPLE : 〔コ〕Apple II のこと
■apple pie : アップルパイ■・She baked an apple pie. : 彼女はアップルパイを焼いた。
■be ___ with : ～に…である
■bear : 【動】耐える、運ぶ｛はこぶ｝、【変化】《動》bears | bore | borne、【変化】《名》bears、【分節】bear
■bear : 【名】熊｛くま｝◆北米に多い。◆複数形も同じ。
■book : 【レベル】1、【発音】bu´k、【＠】ブック、【分節】book、
■book : 【名】本｛ほん｝、書物｛しょもつ｝、帳簿｛ちょうぼ｝■・I read a book. : 私は本を読んだ。■・Keep the books. : 帳簿をつける。
■cafe : 喫茶店◆フランス語から。
■either / or : どちらか / Either way works.
■garden : 【名】庭｛にわ｝ / We sat in the garden. : 私たちは庭に座った。
■go : 【動】行く、【変化】《動》went | gone、【分節】go、【変化】《名》goes
■go : 【レベル】1、【発音！】go´u、【＠】ゴウ
■hon~ya : 本屋
■kanji : 【名】漢字｛かんじ｝、感じ｛かんじ｝
■level : 【レベル】2
■melon : 【名】メロン｛めろん｝、【＠】メロンx
■menu : 【名】メニュー、【＠】メニュー〔米〕、品書き
■nest : 【名】巣｛す｛か｝み｝
■note : 【名】メモ◆メ｡x
■quiz : 【名】小テスト、【＠】クイズ◆口語。■・Pop quiz! : 抜き打ちテスト！
■radio : 【名】ラジオ、【＠】レイディオウx【分節】ra・di・o
■ratio 2:1 : 二対一の比
■re:mark : 【名】注目点
■reading : 読み方｛よみかた｝、仮名｛かな
■run : 【動】走る｛はしる｝ / He runs fast. : 彼は速く走る。
■see : 【動】見る｛みる｝、分かる■・I see. : なるほど。
■ship : 【名】船｛ふね｝■・The ship sailed. : 船は出航した。
■sky : 【名】空｛そら｝■・The sky is blue. : 空は青い。
■soup : 【名】スープ、【発音】su´:p、【＠】スープ◆飲む、ではなく食べる。■・Eat your soup. : スープを飲みなさい。
■star : 【名】星｛ほし｝■・Stars shine. : 星が輝く。
■take ~ for granted : ～を当然と思う
■take a look : ちょっと見る■・Take a look at this. : これを見て。
■tea : 【名】茶｛ちゃ｝■・Tea for two. : 二人分のお茶。
■tree : 【名】木｛き｝■・Trees grow. : 木は育つ。
■under : 【前】～の下に｛した｝、【発音】a´nder、【＠】アンダー◆【参考】over
■vacant : 
■water : 【名】水｛みず｝■・Water boils. : 水が沸騰する。
■wave : 【名】波｛なみ｝ / A big wave came. : 大きな波が来た。
■wind : 【名】風｛かぜ｝■・The wind blew. : 風が吹いた。
■x=y : 等式
■yes : 【間】はい■・Yes, I do. : はい、そうです。
■zoo : 【名】動物園｛どうぶつえん｝■・We went to the zoo. : 動物園に行った。
■~ness : 【接尾】～であること
■__init__ : 初期化
■a:b_c : 比の記法
apple : りんご
 ■apple : りんご
■apple:りんご
■snake_case : 単語をつなぐ書き方

■orphan
■・A stray example. はぐれた用例。
UTF8

# The heredoc is UTF-8 with LF; the dictionary is code page 932 with CR LF.
iconv -f UTF-8 -t CP932 "$work/hand.txt" | sed 's/$/\r/' > "$work/sample.txt"
"$generator" --seed 932 300 "$work/generated.txt"
cat "$work/generated.txt" >> "$work/sample.txt"
mv "$work/sample.txt" examples/sample-dictionary.txt
echo "make-sample: wrote examples/sample-dictionary.txt ($(wc -l < examples/sample-dictionary.txt) lines)"
