# Writes the stand-in's news of other shapes, each a content tree of its own
# under OUT (vh_standin_server --content OUT/<shape> --content <build>/content
# --content <build>/assets): empty, markup and entities shown as written,
# taller than the pop-up's field, and one megabyte. Two trees withhold
# files instead (see ContentServer's withheld.txt): "failing" fails the news
# address of both languages, "missing-slide" the manual's second slide.
foreach(lang en es)
  file(WRITE ${OUT}/empty/news_${lang}.txt "")
  file(WRITE ${OUT}/markup/news_${lang}.txt
       "<b>Not bold</b> &amp; <font color='#ff0000'>not red</font>\n&lt;shown as written&gt;\n")
  set(tall "")
  foreach(i RANGE 1 200)
    string(APPEND tall "Line ${i}: the news go on and on.\n")
  endforeach()
  file(WRITE ${OUT}/tall/news_${lang}.txt "${tall}")
  # 1024 lines of 1024 bytes.
  string(REPEAT "news " 204 line)
  string(APPEND line "four\n")
  string(REPEAT "${line}" 1024 megabyte)
  file(WRITE ${OUT}/megabyte/news_${lang}.txt "${megabyte}")
endforeach()
file(WRITE ${OUT}/failing/withheld.txt "500 news_en.txt\n500 news_es.txt\n")
file(WRITE ${OUT}/missing-slide/withheld.txt "404 man_city.jpg\n404 man_city_es.jpg\n")
